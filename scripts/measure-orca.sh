#!/bin/bash
# What the Orca screen reader says of the calculator: the first box on
# opening, Tab through the lengths, Enter (the angle should be spoken where the
# focus stays), then Tab onto the result box and the button. Prints, step by
# step, what Orca sent to speech (from its debug log) and what speech-dispatcher
# handed to espeak-ng, which writes its sound to a file instead of a card.
#
#   bash scripts/measure-orca.sh [PROGRAM]    (default: build/ci/app/Tenkaro-13)
#
# Installs what it needs (Orca, speech-dispatcher with espeak-ng, the AT-SPI
# bus, Xvfb, openbox, xdotool) as root or through sudo. Everything runs in a
# private PID namespace with a private D-Bus session, X server, AT-SPI bus and
# HOME, so neither another Orca nor another desktop is touched. The logs stay
# in the work folder it names at the end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/ci/app/Tenkaro-13}")"

if [ "${MEASURE_ORCA_INSIDE:-}" != 1 ]; then
    packages=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng python3-pyatspi
        python3-speechd gsettings-desktop-schemas libglib2.0-bin dconf-service at-spi2-core dbus-daemon
        xvfb openbox xdotool x11-utils)
    missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        sudo=()
        [ "$(id -u)" = 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends \
            "${missing[@]}"
    fi
    [ -x "$program" ] || { echo "No program at $program: build it first." >&2; exit 1; }
    work="$(mktemp -d /tmp/measure-orca.XXXXXX)"
    # Orca refuses to start while any other orca of the same user runs: a PID
    # namespace of its own shows it none. Inside a chroot unshare cannot
    # remount /proc; there the caller makes the namespace and mounts the
    # chroot's /proc afresh, and says so with MEASURE_ORCA_OWN_PIDS=1:
    #   unshare --pid --fork --mount bash -c 'mount -t proc proc ROOT/proc &&
    #       chroot ROOT env MEASURE_ORCA_OWN_PIDS=1 bash scripts/measure-orca.sh'
    namespace=(unshare --pid --fork --mount-proc)
    [ "${MEASURE_ORCA_OWN_PIDS:-}" = 1 ] && namespace=()
    MEASURE_ORCA_INSIDE=1 MEASURE_ORCA_WORK="$work" "${namespace[@]}" \
        dbus-run-session -- bash "$0" "$program"
    echo "Logs: $work (orca.log, spoken.txt)"
    exit 0
fi

work="$MEASURE_ORCA_WORK"
# shellcheck source=scripts/lib/x-session.sh
source "$root/scripts/lib/x-session.sh"

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_HOME="$work/home/.local/share" XDG_CACHE_HOME="$work/home/.cache"
export XDG_RUNTIME_DIR="$work/run"
mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# speech-dispatcher's own config for this HOME: espeak-ng through the generic
# module, writing a WAV file and noting each text. The module opens a sound
# output all the same: ALSA's null device, as there is no card.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$work"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng-file" "sd_generic" "$XDG_CONFIG_HOME/speech-dispatcher/espeak-ng-file.conf"
DefaultModule "espeak-ng-file"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/espeak-ng-file.conf" <<'EOF'
GenericExecuteSynth "printf '%s\\n' \'$DATA\' >>WORK/spoken.txt; printf %s \'$DATA\' | espeak-ng --stdin -w WORK/last.wav"
GenericCmdDependency "espeak-ng"
GenericLanguage "en" "en-us" "utf-8"
GenericLanguage "hu" "hu" "utf-8"
AddVoice "en" "MALE1" "en-us"
AddVoice "hu" "MALE1" "hu"
EOF
sed -i "s|WORK|$work|g" "$XDG_CONFIG_HOME/speech-dispatcher/espeak-ng-file.conf"

start_x_session "$work" 1024x768x24 openbox
trap 'stop_program_and_x_session' EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1 && break
    sleep 0.1
done
gsettings set org.gnome.desktop.interface toolkit-accessibility true

log="$work/orca.log"
spoken="$work/spoken.txt"
: >"$spoken"
orca --disable braille --debug-file="$log" >"$work/orca.out" 2>&1 &
orca=$!

# Orca writes its debug log in blocks, whole only once it ends; what speech-
# dispatcher takes is noted at once. So the steps wait on speech-dispatcher's
# note, and Orca's own record of each step is read from its log at the end,
# by the time each step began.

# Waits until speech-dispatcher has been given something new since SIZE bytes
# and then nothing more for a second; up to 20 s.
wait_for_speech() {  # wait_for_speech SIZE
    local size=-1 still=0
    for _ in $(seq 200); do
        local now
        now=$(stat -c %s "$spoken")
        if [ "$now" = "$size" ]; then still=$((still + 1)); else still=0; fi
        size=$now
        [ "$now" -gt "$1" ] && [ "$still" -ge 10 ] && return 0
        sleep 0.1
    done
    echo "Nothing new spoken within 20 s." >&2
}

steps=()
step() {  # step NAME: notes when it begins
    steps+=("$(date +%H:%M:%S.%6N) $1")
}

wait_for_speech 0  # "Screen reader on."

step "the window opens, the focus in the first box"
size=$(stat -c %s "$spoken")
"$program" >"$work/program.log" 2>&1 &
app=$!
for _ in $(seq 100); do [ "$(program_windows)" -ge 1 ] && break; sleep 0.1; done
focus_main_window
wait_for_speech "$size"

for key in Tab Tab Return Tab Tab; do
    step "$key"
    size=$(stat -c %s "$spoken")
    xdotool key "$key"
    wait_for_speech "$size"
done

kill "$orca"
for _ in $(seq 100); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done

# Orca's SPEECH OUTPUT lines under the step they fall in.
printf '%s\n' "${steps[@]}" | awk -v orca_log="$log" '
    { begins[++n] = $1; sub(/^[^ ]* /, ""); names[n] = $0 }
    END {
        shown = 0
        while ((getline line < orca_log) > 0) {
            if (line !~ /SPEECH OUTPUT/) continue
            at = substr(line, 1, 15)
            while (shown < n && at >= begins[shown + 1]) { shown++; print "== " names[shown] }
            if (shown) { sub(/^[0-9:.]* - /, "    ", line); print line }
        }
    }'

# The generic module recodes a text for a language it has no entry for into
# Latin-1 (Orca 48 asks for one): shown here in UTF-8 all the same.
echo "== what speech-dispatcher gave espeak-ng, in order"
if iconv -f UTF-8 -t UTF-8 "$spoken" >/dev/null 2>&1; then cat "$spoken"; else
    iconv -f LATIN1 -t UTF-8 "$spoken"
fi | sed 's/^/    /'
