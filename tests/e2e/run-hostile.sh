#!/usr/bin/env bash
# The real program on a hostile desktop: pastes of any size, broken work areas,
# odd screens, bad settings, a closed standard error, a message box that
# another client unmaps or destroys. Each must end in the program working on,
# or in one sentence of its own and a non-zero exit code; never a crash, a
# hang, a wrong number or a silent idle process.
#
#   run-hostile.sh PROGRAM DESTROY_WINDOW
set -euo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=../support/x-session.sh
source "$(dirname "$0")/../support/x-session.sh"
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

program=$(realpath "$1")
destroy_window=$(realpath "$2")
work=$(mktemp -d)
cleanup() {
    stop_program_and_x_session
    rm -rf "$work"
}
trap cleanup EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS


start() {  # start [ENV=VALUE...]: the program, its window up and active
    env LC_ALL=C.UTF-8 "$@" "$program" >"$work/app.log" 2>&1 &
    app=$!
    wait_for_count 1 program_windows || { echo "FAIL!  : the window did not open"; cat "$work/app.log"; exit 1; }
    focus_main_window
    sleep 0.3
}

stop() {  # stop NAME: Alt+F4 (or a kill where no window manager closes it)
    xdotool key --clearmodifiers alt+F4
    sleep 0.3
    if kill -0 "$app" 2>/dev/null; then xdotool windowclose "$(main_window)" 2>/dev/null || true; fi
    local code=0
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app" 2>/dev/null; then
        kill -9 "$app"
        code=hung
    fi
    local status=0
    wait "$app" || status=$?
    [ "$code" = hung ] || code=$status
    app=""
    check "$1: ends with exit code 0" 0 "$code"
}

# The text of szog after Enter from loket, selected by Ctrl+A: on a machine
# busy enough, the window manager's late activation can come after the Tab
# that selected it.
result_after_enter() {
    xdotool key Return
    sleep 0.3
    xdotool key Tab Tab Tab
    clipboard_after xdotool key --clearmodifiers ctrl+a ctrl+c
}

# --- Pastes of any size: up to a million characters the box takes; beyond,
# the paste is refused whole and the box keeps its number.
start_x_session "$work" 1024x768x24 openbox
start
head -c 1000001 /dev/zero | tr '\0' '0' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+v
check "a paste of a million and one characters: refused, no message" 1 "$(program_windows)"
check "a paste of a million and one characters: the box keeps its number" "22.47" "$(result_after_enter)"
{ head -c 100000 /dev/zero | tr '\0' '0'; printf 65; } | xclip -selection clipboard
xdotool key Tab Tab  # to loket, its text selected
xdotool key --clearmodifiers ctrl+v
check "100,000 leading zeros before 65 still compute" "22.47" "$(result_after_enter)"
stop "pastes"

# --- A message box that another client unmaps, or destroys: it ends as if
# closed, and the window answers again with the state it held.
for how in unmap destroy; do
    start
    xdotool key Return  # the defaults, held from here on
    xdotool type --delay 20 "x"  # over loket's selected text
    xdotool key Return
    if wait_for_count 2 program_windows; then
        box=$(message_box)
        if [ "$how" = unmap ]; then xdotool windowunmap "$box"; else "$destroy_window" "$box"; fi
        wait_for_count 1 program_windows || true
        check "a message box that another client ${how}s: gone" 1 "$(program_windows)"
        # The program ends the box once it has seen it go, which a busy machine
        # delays; until then the window takes no keys. loket, the focus back in
        # it, holds "x".
        for _ in $(seq 6); do
            focus_main_window
            [ "$(clipboard_after xdotool key --clearmodifiers ctrl+a ctrl+c)" = x ] && break
        done
        xdotool type --delay 20 "70"
        check "after the ${how}ed box, the window computes again" "21.49" "$(result_after_enter)"
    else
        check "a bad input before the $how shows the message" 2 "$(program_windows)"
    fi
    stop "box ${how}ed"
done
stop_x_session

# --- A work area no box fits in (under no window manager, which would set
# its own): the box still shows, at a sane size, on the screen, modal.
for area in "0,0,0,0" "2000,0,100,100"; do
    start_x_session "$work" 1024x768x24 none
    xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA "$area"
    start
    xdotool key Return  # the defaults
    xdotool type --delay 20 "x"
    xdotool key Return
    if wait_for_count 2 program_windows; then
        read -r x y w h < <(xwininfo -id "$(message_box)" | awk '/Absolute upper-left X/ {x=$4}
            /Absolute upper-left Y/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
        check "work area $area: the box is wide enough to read" 1 "$((w >= 200 && h >= 60))"
        check "work area $area: the box is on the screen" 1 \
            "$((x >= 0 && y >= 0 && x + w <= 1024 && y + h <= 768))"
        xdotool key Return Return Return  # closes the box; the others reach the window
        sleep 0.3
        check "work area $area: no box nests in another" 1 "$(($(program_windows) <= 2))"
    else
        check "work area $area: the message box shows" 2 "$(program_windows)"
    fi
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=""
    stop_x_session
done

start_x_session "$work" 1024x768x24 openbox

# --- Scale factors that cannot make a window are ignored, with one line;
# sane ones stay.
for setting in QT_SCALE_FACTOR=0 QT_SCALE_FACTOR=-1 QT_SCALE_FACTOR=1000 QT_SCALE_FACTOR=nan \
    "QT_SCREEN_SCALE_FACTORS=0;-5;1e9"; do
    start "$setting"
    size=$(xwininfo -id "$(main_window)" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    check "$setting: the window as designed" "364x359" "$size"
    stop "$setting"
    check "$setting: one line that says it is ignored" 1 \
        "$(grep -c "^Tenkaro-13: ignoring ${setting}: a scale factor is a number above 0 and at most 32.$" "$work/app.log")"
done
start QT_SCALE_FACTOR=1.5
size=$(xwininfo -id "$(main_window)" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
check "QT_SCALE_FACTOR=1.5: the window in proportion" "546x538" "$size"
stop "QT_SCALE_FACTOR=1.5"
check "QT_SCALE_FACTOR=1.5: nothing said" 0 "$(grep -c ignoring "$work/app.log" || true)"

# --- A decimal symbol the number grammar reads falls back to the point. The
# locales are built here: en_US with only the decimal symbol changed.
mkdir -p "$work/locales"
for symbol in 5 e; do
    name=xx_DECIMAL$symbol.UTF-8
    {
        for category in LC_CTYPE LC_COLLATE LC_TIME LC_MONETARY LC_MESSAGES LC_PAPER LC_NAME \
            LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION; do
            printf '%s\ncopy "en_US"\nEND %s\n' "$category" "$category"
        done
        printf 'LC_NUMERIC\ndecimal_point "<U%04X>"\nthousands_sep ""\ngrouping -1\nEND LC_NUMERIC\n' "'$symbol"
    } >"$work/decimal-$symbol"
    localedef -i "$work/decimal-$symbol" -f UTF-8 "$work/locales/$name" >/dev/null 2>&1 || true
    check "a locale whose decimal symbol is $symbol: built" "$symbol" \
        "$(LOCPATH="$work/locales" LC_ALL=$name locale decimal_point 2>/dev/null)"
    start LOCPATH="$work/locales" LC_ALL="$name"
    check "a locale whose decimal symbol is $symbol: the point instead" "22.47" "$(result_after_enter)"
    stop "decimal symbol $symbol"
done

# --- Standard error a pipe nobody reads: the first line written there does
# not end the program.
python3 - "$program" <<'PY' &
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
env = dict(os.environ, LC_ALL="C.UTF-8", QT_SCALE_FACTOR="0")
sys.exit(subprocess.call([sys.argv[1]], stderr=write_end, env=env))
PY
app=$!
wait_for_count 1 program_windows || true
focus_main_window
sleep 0.3
check "standard error closed: the program runs on" "22.47" "$(result_after_enter)"
stop "standard error closed"
stop_x_session

# --- Screens and platforms that cannot show the window: one sentence that
# names the real cause, exit code 1.
refused() {  # refused NAME SENTENCE COMMAND...
    local name=$1 sentence=$2 code=0 said
    shift 2
    said=$(timeout 20 "$@" 2>&1) || code=$?
    check "$name: exit code 1" 1 "$code"
    check "$name: the sentence" "Tenkaro-13: cannot open the window: $sentence." "$(grep '^Tenkaro-13:' <<<"$said")"
}
start_x_session "$work" 1024x768x8 none
refused "an 8-bit X screen" "the X display $DISPLAY has 8-bit colour, and the window needs 15 bits or more" \
    "$program"
stop_x_session
start_x_session "$work" 1024x768x24 none
refused "QT_QPA_PLATFORM=nonsense" 'the Qt platform "nonsense" is not installed' \
    env QT_QPA_PLATFORM=nonsense "$program"
refused "QT_QPA_PLATFORM=eglfs" 'the Qt platform "eglfs" could not start' \
    env QT_QPA_PLATFORM=eglfs "$program"
refused "linuxfb on no framebuffer" 'the Qt platform "linuxfb" found no screen' \
    env QT_QPA_PLATFORM=linuxfb:fb=/dev/nonexistent "$program"
refused "xcb without DISPLAY" "no X display is set (DISPLAY is empty)" \
    env -u DISPLAY QT_QPA_PLATFORM=xcb "$program"
stop_x_session

summary
