#!/usr/bin/env bash
# Runs the end-to-end tests of a built preset RUNS times, side by side, each
# run pinned to a pair of cores of its own (0,1; 2,3; ...), as many at once as
# there are pairs: the load of a busy two-core machine, for flakes to show.
# Prints one line per run and the tally; exits with 1 if any run failed.
#
#   soak-e2e.sh PRESET RUNS      (after cmake --build --preset PRESET)
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:?usage: soak-e2e.sh PRESET RUNS}
runs=${2:?usage: soak-e2e.sh PRESET RUNS}
pairs=$(($(nproc) / 2))
[ "$pairs" -ge 1 ] || { echo "soak-e2e.sh needs two cores" >&2; exit 1; }
logs=build/$preset/soak
rm -rf "$logs" && mkdir -p "$logs"

run() {  # run NUMBER PAIR
    local started=$SECONDS status=0
    taskset -c "$((2 * $2)),$((2 * $2 + 1))" \
        ctest --preset "$preset" -L end-to-end -j 2 >"$logs/run-$1.log" 2>&1 || status=$?
    echo "run $1 on cores $((2 * $2)),$((2 * $2 + 1)): $([ "$status" -eq 0 ] && echo passed || echo FAILED) in $((SECONDS - started)) s" |
        tee -a "$logs/summary.txt"
    return "$status"
}

failed=0
next=1
while [ "$next" -le "$runs" ]; do
    pids=()
    for pair in $(seq 0 $((pairs - 1))); do
        [ "$next" -le "$runs" ] || break
        run "$next" "$pair" &
        pids+=($!)
        next=$((next + 1))
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=$((failed + 1)); done
done
grep -h -E '\*\*\*Failed|Timeout' "$logs"/run-*.log | sort | uniq -c || true
echo "soak: $((runs - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
