# Sourced by the end-to-end scripts: the tally of checks, waiting for the
# program's windows, and reading what it copies.

passes=0
failures=0

check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" == "$3" ]; then
        passes=$((passes + 1))
        echo "PASS   : $1"
    else
        failures=$((failures + 1))
        echo "FAIL!  : $1"
        echo "   expected: $2"
        echo "   actual:   $3"
    fi
}

# Until the script's own `windows` counts COUNT of the program's windows.
wait_windows() {  # wait_windows COUNT
    for _ in $(seq 100); do
        [ "$(windows)" -eq "$1" ] && return 0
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

# The closing line, and the exit code that goes with it.
summary() {
    echo "$passes passed, $failures failed"
    [ "$failures" -eq 0 ]
}
