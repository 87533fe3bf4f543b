#!/usr/bin/env bash
# The real program under a Wayland compositor, as on Debian 12's default
# desktop: sway on its headless backend, with Xwayland, keys typed through the
# Wayland virtual-keyboard protocol (wtype). The window must appear, Enter must
# give 22.47, a message box must appear and close, and closing the window must
# end the program with exit code 0.
#
#   run-wayland.sh PROGRAM
#
# sway will not run as root, so as root it runs as nobody, and lets root reach
# its Xwayland.
set -euo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# Under the sanitizers, leaks are told with whole stacks, so that the
# suppressions can name what Qt itself never frees (tests/lsan.supp).
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
# shellcheck source=../support/x-session.sh
source "$(dirname "$0")/../support/x-session.sh"

program=$(realpath "$1")
compositor_user=()
if [ "$(id -u)" -eq 0 ]; then
    compositor_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    # Xwayland, run by nobody, puts its socket here: the folder must have
    # its usual mode, open to all users.
    mkdir -p /tmp/.X11-unix
    chmod 1777 /tmp/.X11-unix
fi
work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
[ "$(id -u)" -eq 0 ] && chown nobody:nogroup "$XDG_RUNTIME_DIR"
cleanup() {
    if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; fi
    if [ -n "${compositor:-}" ]; then kill "$compositor" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

printf 'xwayland enable\noutput HEADLESS-1 resolution 1024x768\n' >"$work/sway.config"
chmod 644 "$work/sway.config"
chmod 755 "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
sockets_before=$(ls /tmp/.X11-unix 2>/dev/null || true)
WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    "${compositor_user[@]}" env HOME="$work" sway -c "$work/sway.config" >"$work/sway.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do
    WAYLAND_DISPLAY=""
    for socket in "$XDG_RUNTIME_DIR"/wayland-[0-9]*; do
        case $socket in *.lock) ;; *) [ -S "$socket" ] && WAYLAND_DISPLAY=$(basename "$socket") && break ;; esac
    done
    x=$(comm -13 <(echo "$sockets_before") <(ls /tmp/.X11-unix 2>/dev/null) | head -n1)
    [ -n "$WAYLAND_DISPLAY" ] && [ -n "$x" ] && break
    sleep 0.05
done
if [ -z "$WAYLAND_DISPLAY" ] || [ -z "$x" ]; then
    echo "FAIL!  : sway did not start"
    cat "$work/sway.log"
    exit 1
fi
export WAYLAND_DISPLAY DISPLAY=":${x#X}" XDG_SESSION_TYPE=wayland
export SWAYSOCK
SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock)
# Xwayland admits the compositor's own user; let this one in too.
for _ in $(seq 100); do
    "${compositor_user[@]}" env DISPLAY="$DISPLAY" xhost "+si:localuser:$(id -un)" >/dev/null 2>&1 &&
        break
    sleep 0.05
done

windows() { swaymsg -t get_tree | grep -c '"name": "Tenkaro-13"' || true; }
# Each call is a new virtual keyboard; a modifier first lets the client take
# in its keymap before the keys that count.
keys() {
    wtype -M shift -m shift -s 200 "$@"
    sleep 0.3
}
copy() { clipboard_after keys -M ctrl c -m ctrl; }  # Ctrl+C in the focused control

LC_ALL=C.UTF-8 "$program" >"$work/app.log" 2>&1 &
app=$!
if wait_for_count 1 windows; then
    check "the window appears" 1 1
    check "it goes through Xwayland" 1 "$(swaymsg -t get_tree | grep -c '"shell": "xwayland"')"
    keys -k Return -s 200 -k Tab -k Tab -k Tab  # OK, then to szog
    check "Enter gives the angle" "22.47" "$(copy)"

    keys -k Tab -k Tab -s 100 x -s 100 -k Return  # loket, "x", OK
    if wait_for_count 2 windows; then
        check "a box that holds no number brings the message box" 2 2
        keys -k Return
        wait_for_count 1 windows || true
        check "Enter closes the message box" 1 "$(windows)"
    else
        check "a box that holds no number brings the message box" 2 "$(windows)"
    fi

    swaymsg kill >/dev/null  # the compositor asks the window to close
    code=0
    wait "$app" || code=$?
    app=""
    check "closing the window ends the program with exit code 0" 0 "$code"
else
    check "the window appears" 1 0
    cat "$work/app.log"
fi

summary
