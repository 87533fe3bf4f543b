# shellcheck shell=bash
# Sourced by the end-to-end scripts: the tally of checks and its closing line.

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

# The closing line, and the exit code that goes with it.
summary() {
    echo "$passes passed, $failures failed"
    [ "$failures" -eq 0 ]
}
