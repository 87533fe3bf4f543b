# shellcheck shell=bash
# Sourced by scripts/bench.sh, on its X server: the 50 MB paste and the time
# from Enter to a message box on the screen, with openbox and without a
# window manager. Each line it writes to OUT is one table row.
#
#   paste_and_box PROGRAM OUT WORK

# Microseconds since the epoch.
now_us() { date +%s%6N; }


paste_and_box() {
    local program=$1 out=$2 work=$3 app wm_name
    for wm_name in none openbox; do
        [ "$wm_name" = openbox ] && start_openbox "$work"
        LC_ALL=C.UTF-8 "$program" >/dev/null 2>&1 &
        app=$!
        wait_for_count 1 program_windows
        focus_main_window
        sleep 0.5
        xdotool key Return  # the defaults, held: an unreadable stroke then brings one box
        sleep 0.3
        # Enter on an unreadable stroke, to the message box mapped: 10 times.
        local times=() start
        for _ in $(seq 10); do
            xdotool type "x"
            start=$(now_us)
            xdotool key Return
            wait_for_count 2 program_windows
            times+=("$(($(now_us) - start))")
            xdotool key Return
            wait_for_count 1 program_windows
            focus_main_window
            xdotool key --clearmodifiers ctrl+a
        done
        printf '| Enter to message box mapped, %s (ms) | %s median of 10 | | | | |\n' "$wm_name" \
            "$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.1f", a[int((NR+1)/2)] / 1000}')" >>"$out"
        if [ "$wm_name" = openbox ]; then
            # 50 MB on one line: refused whole; the time until the box
            # answers a copy again, and memory afterwards.
            head -c 50000000 /dev/zero | tr '\0' '0' | xclip -selection clipboard
            start=$(now_us)
            xdotool key --clearmodifiers ctrl+v
            local copied
            copied=$(clipboard_after xdotool key --clearmodifiers ctrl+a ctrl+c)
            local answered=$(($(now_us) - start))
            sleep 2
            local t0 t1
            t0=$(awk '{print $14 + $15}' "/proc/$app/stat")
            sleep 5
            t1=$(awk '{print $14 + $15}' "/proc/$app/stat")
            printf '| 50 MB paste: answered again (ms), resident after (MiB), peak (MiB), CPU in the 5 s after (%%) | %.0f | %.1f | %.1f | %d | box holds %d characters |\n' \
                "$(awk -v t="$answered" 'BEGIN {print t / 1000}')" \
                "$(awk '/VmRSS/ {print $2 / 1024}' "/proc/$app/status")" \
                "$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$app/status")" \
                "$(((t1 - t0) * 100 / (5 * $(getconf CLK_TCK))))" "${#copied}" >>"$out"
        fi
        kill "$app" 2>/dev/null || true
        wait "$app" 2>/dev/null || true
    done
}
