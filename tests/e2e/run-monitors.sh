#!/usr/bin/env bash
# Message boxes on the monitor of the window they stand over, on real X11:
# Xorg's dummy driver with one 1280×1024 screen split by RandR into two
# monitors 640 pixels wide, under openbox. With the window on either monitor,
# the box's frame must stand in the middle of that monitor, at the same size.
# (Xvfb adds no monitors for `xrandr --setmonitor`; Xorg does.)
#
#   run-monitors.sh PROGRAM
set -euo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# shellcheck source=../support/x-session.sh
source "$(dirname "$0")/../support/x-session.sh"
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"

program=$(realpath "$1")
work=$(mktemp -d)
cleanup() {
    stop_program_and_x_session
    rm -rf "$work"
}
trap cleanup EXIT
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

cat >"$work/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024"
    EndSubSection
EndSection
CONF
fifo=$work/displayfd
Xorg -displayfd 3 -config "$work/xorg.conf" -noreset -nolisten tcp -logfile "$work/xorg.log" \
    3>"$fifo" >/dev/null 2>&1 &
x_session_server=$!
for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
DISPLAY=":$(head -n1 "$fifo")"
export DISPLAY
output=$(xrandr --listmonitors | awk 'NR == 2 {print $NF}')
xrandr --setmonitor left 640/169x1024/271+0+0 "$output" >/dev/null
xrandr --setmonitor right 640/169x1024/271+640+0 none >/dev/null
check "two monitors" 2 "$(xrandr --listmonitors | awk 'NR == 1 {print $2}')"
start_openbox "$work"

LC_ALL=C.UTF-8 "$program" >"$work/app.log" 2>&1 &
app=$!
wait_for_count 1 program_windows || { echo "FAIL!  : the window did not open"; exit 1; }
timeout 5 xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
xdotool key Return  # the defaults, held from here on: a bad stroke then brings one box

# The box's frame (its client area grown by _NET_FRAME_EXTENTS): "X Y W H" of
# the frame's centre and the client's size.
box_frame() {
    local extents
    extents=$(xprop -id "$(message_box)" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    xwininfo -id "$(message_box)" | awk -v extents="$extents" '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2}
        END {
            split(extents, e, " ")  # left, right, top, bottom
            printf "%d %d %d %d\n", x - e[1] + (w + e[1] + e[2]) / 2, y - e[3] + (h + e[3] + e[4]) / 2, w, h
        }'
}

sizes=()
for side in left right; do
    case $side in
        left) centre_x=320 ;;
        right) centre_x=960 ;;
    esac
    if [ "$side" = right ]; then
        xdotool windowmove "$(main_window)" 700 50
        sleep 0.3
    fi
    timeout 5 xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "x"
    xdotool key Return
    if wait_for_count 2 program_windows; then
        centred=""
        for _ in $(seq 40); do
            read -r x y w h < <(box_frame)
            centred="$x,$y"
            [ $(((x - centre_x) * (x - centre_x) + (y - 512) * (y - 512))) -le 4 ] && centred=1 && break
            sleep 0.05
        done
        check "window on the $side monitor: the box's frame within 2 px of its middle" 1 "$centred"
        check "window on the $side monitor: the box no wider than the monitor" 1 "$((w < 640))"
        sizes+=("${w}x$h")
        xdotool key Return
        wait_for_count 1 program_windows || true
    else
        check "window on the $side monitor: the message shows" 2 "$(program_windows)"
    fi
done
check "the box has the same size on either monitor" "${sizes[0]:-}" "${sizes[1]:-none}"

xdotool key --clearmodifiers alt+F4
code=0
wait "$app" || code=$?
app=""
check "Alt+F4 ends the program with exit code 0" 0 "$code"
summary
