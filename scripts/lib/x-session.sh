# shellcheck shell=bash
# Shell helpers for driving the program under X, sourced by the scripts that
# time and measure the program (the end-to-end tests and the package check have
# their own, in Python: tests/e2e): an X server of their own on a free display, a window
# manager ready for windows, finding and waiting for the program's windows,
# and reading what it copies.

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

# Ends the program started as $app, if one runs, and the X session: the usual
# clean-up of a script that drives the program.
stop_program_and_x_session() {
    if [ -n "${app:-}" ]; then kill "$app" 2>/dev/null || true; fi
    stop_x_session
}

# The program's windows on the screen, found by their title: how many, the
# main window (the first mapped) and a message box over it (the last).
program_windows() { xdotool search --onlyvisible --name '^Tenkaro-13$' 2>/dev/null | wc -l; }
main_window() { xdotool search --onlyvisible --name '^Tenkaro-13$' 2>/dev/null | head -n1; }
message_box() { xdotool search --onlyvisible --name '^Tenkaro-13$' 2>/dev/null | tail -n1; }

# The main window with the keyboard: activated through the window manager, or
# focused directly where there is none.
focus_main_window() {
    timeout 5 xdotool windowactivate --sync "$(main_window)" 2>/dev/null ||
        timeout 5 xdotool windowfocus --sync "$(main_window)" 2>/dev/null || true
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
    # xclip stays to serve the selection: not on the output the caller reads.
    printf '' | xclip -selection clipboard >/dev/null 2>&1
    "$@"
    local text=""
    for _ in $(seq 50); do
        text=$(timeout 2 xclip -o -selection clipboard 2>/dev/null || true)
        [ -n "$text" ] && break
        sleep 0.1
    done
    printf '%s' "$text"
}
