# shellcheck shell=bash
# Shell helpers for driving the program under X, sourced by the end-to-end
# tests and by the scripts that check the package and time the program: an X
# server of their own on a free display, a window manager ready for windows,
# waiting for windows, and reading what the program copies.

# Starts Xvfb on a free display with the screen given ("1024x768x24") and, if
# asked, openbox; exports DISPLAY. Logs go to WORK. stop_x_session ends both.
start_x_session() {  # start_x_session WORK SCREEN openbox|none
    local fifo="$1/displayfd.$$.$RANDOM"
    Xvfb -displayfd 3 -screen 0 "$2" -dpi 96 -nolisten tcp 3>"$fifo" 2>>"$1/xvfb.log" &
    x_session_server=$!
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
    DISPLAY=":$(head -n1 "$fifo")"
    export DISPLAY
    rm -f "$fifo"
    x_session_wm=""
    [ "$3" = openbox ] && start_openbox "$1"
    return 0
}

# Starts openbox on DISPLAY and waits until it manages the screen: a window
# mapped while it is still starting can be passed over.
start_openbox() {  # start_openbox WORK
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    x_session_wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    sleep 0.2
}

stop_x_session() {
    if [ -n "${x_session_wm:-}" ]; then kill "$x_session_wm" 2>/dev/null || true; fi
    if [ -n "${x_session_server:-}" ]; then kill "$x_session_server" 2>/dev/null || true; fi
    x_session_wm=""
    x_session_server=""
}

# Until COMMAND prints COUNT (of windows, say), for at most five seconds.
wait_for_count() {  # wait_for_count COUNT COMMAND...
    local count=$1
    shift
    for _ in $(seq 100); do
        [ "$("$@")" -eq "$count" ] && return 0
        sleep 0.05
    done
    return 1
}

# What the command given, a Ctrl+C in the program, puts on the clipboard.
clipboard_after() {  # clipboard_after COMMAND...
    printf '' | xclip -selection clipboard
    "$@"
    local text=""
    for _ in $(seq 50); do
        text=$(xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$text" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}
