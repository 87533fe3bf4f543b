#!/bin/bash
# What the Orca screen reader says of the calculator, checked: the journey a
# user makes (the first box on opening, Tab through every box and the button,
# Enter, reading the first box by word from its end, a box that holds no
# number, the message box read and closed with Escape), under C.UTF-8 and
# under hu_HU.UTF-8. Prints, step by step, what
# Orca sent to speech (from its debug log) and what speech-dispatcher handed to
# espeak-ng with the voice it chose, which writes its sound to a file instead
# of a card; then checks each step's words: the box's name and its whole
# value, its unit once, the angle, the message. Exits with 1 where Orca said
# something else.
#
#   bash scripts/measure-orca.sh [PROGRAM]    (default: build/ci/app/Tenkaro-13)
#
# Installs what it needs (Orca, speech-dispatcher with espeak-ng, the AT-SPI
# bus, Xvfb, openbox, xdotool, the hu_HU.UTF-8 locale) as root or through sudo.
# Everything runs in a private PID namespace with a private D-Bus session, X
# server, AT-SPI bus and HOME, so neither another Orca nor another desktop is
# touched. The logs stay in the work folder it names at the end.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$root/build/ci/app/Tenkaro-13}")"
locales=(C.UTF-8 hu_HU.UTF-8)

if [ "${MEASURE_ORCA_INSIDE:-}" != 1 ]; then
    packages=(orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng python3-pyatspi
        python3-speechd gsettings-desktop-schemas libglib2.0-bin dconf-service at-spi2-core dbus-daemon
        xvfb openbox xdotool x11-utils locales)
    missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
            missing+=("$package")
    done
    sudo=()
    [ "$(id -u)" = 0 ] || sudo=(sudo)
    if [ ${#missing[@]} -gt 0 ]; then
        "${sudo[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends \
            "${missing[@]}"
    fi
    locale -a 2>/dev/null | grep -qx 'hu_HU.utf8' || "${sudo[@]}" localedef -i hu_HU -f UTF-8 hu_HU.UTF-8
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
    failed=0
    for locale in "${locales[@]}"; do
        mkdir -p "$work/$locale"
        echo "=== $locale"
        # The session's daemons say what they start on standard error: to a log.
        MEASURE_ORCA_INSIDE=1 MEASURE_ORCA_WORK="$work/$locale" LC_ALL="$locale" LANG="$locale" \
            "${namespace[@]}" dbus-run-session -- bash "$0" "$program" 2>"$work/$locale/session.log" ||
            failed=1
    done
    echo "Logs: $work/LOCALE (orca.log, spoken.txt, steps.tsv, session.log)"
    [ "$failed" = 0 ] && echo "measure-orca: every step as expected" ||
        echo "measure-orca: Orca said something else (the lines marked MISMATCH)"
    exit "$failed"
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
# module, speaking in the voice of the language asked for (English for one it
# has none of: "no_voice"), writing a WAV file and noting each text with the
# voice asked for. The module opens a sound output all
# the same: ALSA's null device, as there is no card.
cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<EOF
LogLevel 3
LogDir "$work"
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng-file" "sd_generic" "$XDG_CONFIG_HOME/speech-dispatcher/espeak-ng-file.conf"
DefaultModule "espeak-ng-file"
EOF
cat >"$XDG_CONFIG_HOME/speech-dispatcher/espeak-ng-file.conf" <<'EOF'
GenericExecuteSynth "printf '%s\\t%s\\n' \'$VOICE\' \'$DATA\' >>WORK/spoken.txt; case \'$VOICE\' in hu) voice=hu ;; *) voice=en-us ;; esac; printf %s \'$DATA\' | espeak-ng -v $voice --stdin -w WORK/last.wav"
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
    echo "    Nothing new spoken within 20 s."
}

# Each step notes when it begins and where speech-dispatcher's note stands,
# with what it should bring: phrases that must be said ("|" between them; one
# after "!" must not be, one after "^" must begin a piece, followed by a word:
# a box's whole value read as its line, with its state), the numbers that may
# be said and the unit said exactly once ("-": none). The angle comes without
# a role's name before it.
steps="$work/steps.tsv"
: >"$steps"
step() {  # step NAME PHRASES NUMBERS UNIT
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$(date +%H:%M:%S.%6N)" "$(stat -c %s "$spoken")" "$@" \
        >>"$steps"
}

wait_for_speech 0  # "Screen reader on."

point=.
[[ "$LC_ALL" == hu_* ]] && point=,
angle="22${point}47"

step "the window opens, the focus in the stroke" "Lökethossz|^65" "65 13" mm
size=$(stat -c %s "$spoken")
"$program" >"$work/program.log" 2>&1 &
app=$!
for _ in $(seq 100); do [ "$(program_windows)" -ge 1 ] && break; sleep 0.1; done
focus_main_window
wait_for_speech "$size"

# Presses the key (a name xdotool knows) and waits for what it brings.
press() {  # press KEY PHRASES NUMBERS UNIT
    local key=$1
    step "$@"
    size=$(stat -c %s "$spoken")
    xdotool key "$key"
    wait_for_speech "$size"
}
press Tab "Hajtókar hossz|^145" "145" mm
press Tab "Dugattyú a FHP-tól|^3" "3" mm
plainly="!notification|!értesítés"
press Return "± $angle fok|$plainly" "$angle" fok
press Tab "Szög a FHP-tól|^$angle" "$angle" fok
press Tab "OK" "" -
press Tab "Lökethossz|^65" "65" mm
# Read by word from the end, as Orca does: "65" each time.
press End "" "65" -
press ctrl+Right "" "65" -
press ctrl+Left "65" "65" -
press ctrl+a "" "65" -
press x "" "" -
press Return "Csak számot adj meg!" "13" -
press Escape "± $angle fok|$plainly" "$angle 13" -

kill "$orca"
for _ in $(seq 100); do kill -0 "$orca" 2>/dev/null || break; sleep 0.1; done

# Step by step: Orca's SPEECH OUTPUT lines, what speech-dispatcher was given
# with the voice asked for, and the checks of what Orca said.
python3 - "$steps" "$spoken" "$log" <<'EOF'
import re
import sys

steps_path, spoken_path, log_path = sys.argv[1:]
steps = [line.rstrip("\n").split("\t") for line in open(steps_path, encoding="utf-8")]
spoken = open(spoken_path, "rb").read()
orca_lines = [line for line in open(log_path, encoding="utf-8", errors="replace") if "SPEECH OUTPUT" in line]


def decoded(data):
    # The generic module recodes a text for a language it has no entry for
    # into Latin-1 (Orca 48 asks for one).
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return data.decode("latin-1")


failed = False
for i, (begins, offset, name, phrases, numbers, unit) in enumerate(steps):
    ends = steps[i + 1][0] if i + 1 < len(steps) else "99"
    print(f"== {name}")
    # What Orca said, from its own log, is checked; speech-dispatcher's
    # generic module garbles a few short texts (a key's echo) on its way.
    pieces = []
    for line in orca_lines:
        if begins <= line[:15] < ends:
            print("    orca: " + line.split(" - ", 1)[-1].strip())
            pieces += re.findall(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*)?$", line)
    upto = int(steps[i + 1][1]) if i + 1 < len(steps) else len(spoken)
    for line in spoken[int(offset) : upto].splitlines():
        voice, text = decoded(line).split("\t", 1)
        print(f"    speech [{voice}]: {text}")
    said = " ".join(pieces)
    wrong = []
    for phrase in filter(None, phrases.split("|")):
        if phrase[0] == "!":
            if phrase[1:] in said:
                wrong.append(f"said {phrase[1:]!r}")
        elif phrase[0] == "^":
            if not any(re.match(re.escape(phrase[1:]) + r"\s+\w", text) for text in pieces):
                wrong.append(f"no line {phrase[1:]!r} with its state")
        elif phrase not in said:
            wrong.append(f"no {phrase!r}")
    wrong += [f"the number {n!r}" for n in re.findall(r"\d+(?:[.,]\d+)?", said) if n not in numbers.split()]
    times = re.findall(r"\w+", said).count(unit)
    if unit != "-" and times != 1:
        wrong.append(f"the unit {unit!r} {times} times")
    if wrong:
        failed = True
        print("    MISMATCH: " + "; ".join(wrong))
sys.exit(1 if failed else 0)
EOF
