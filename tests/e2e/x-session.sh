# Sourced by the scripts that drive the program under X: a server of their
# own on a free display, and a window manager that is ready for windows.

# Starts Xvfb on a free display with the screen given ("1024x768x24"); sets
# xvfb_pid and xvfb_display (":N"), its log in WORK/xvfb-N.log.
start_xvfb() {  # start_xvfb WORK SCREEN
    local fifo="$1/displayfd.$$.$RANDOM"
    Xvfb -displayfd 3 -screen 0 "$2" -dpi 96 -nolisten tcp 3>"$fifo" 2>>"$1/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$fifo" ] && break; sleep 0.05; done
    xvfb_display=":$(head -n1 "$fifo")"
    rm -f "$fifo"
}

# Starts openbox on DISPLAY and waits until it manages the screen: a window
# mapped while it is still starting can be passed over. Sets wm.
start_openbox() {  # start_openbox WORK
    openbox --sm-disable >"$1/openbox.log" 2>&1 &
    wm=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    sleep 0.2
}
