#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and prints one table. Every
# figure is a ratio taken side by side in the same run, against a yardstick:
# the machines are shared and noisy, so the absolute times only orient.
set -euo pipefail
cd "$(dirname "$0")/.."
source tests/support/x-session.sh

bash scripts/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench
out=$(mktemp -d)
trap 'stop_x_session; rm -rf "$out"' EXIT

# The computation and the conversion: medians of 15 repetitions, on one core.
pin=""
command -v taskset >/dev/null && pin="taskset -c $(($(nproc) - 1))"
$pin "$bin/crank_benchmark" --benchmark_repetitions=15 --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/crank.json" 2>/dev/null

# Start-up to the window's map and to its first painted frame, and peak
# memory: the program, a one-label Qt window and the same design in plain Qt
# taking turns, pinned to one core, in an X server of our own without a window
# manager.
start_x_session "$out" 1024x768x24 none
export FIRST_FRAME_SHIM=$PWD/$bin/libfirst_frame_shim.so
for round in $(seq 21); do
    # The order rotates, so that no program always runs first.
    programs=("Tenkaro-13 build/bench/app/Tenkaro-13 program" "Minimal $bin/minimal_window minimal"
        "PlainDesign $bin/plain_design_window plain")
    for i in 0 1 2; do
        read -r title path name <<<"${programs[$(((i + round) % 3))]}"
        $pin "$bin/measure_startup" 1 "$title" "$path" >>"$out/$name.txt" 2>/dev/null
    done
done

"$bin/enter_latency" 20000 >"$out/enter.txt" 2>/dev/null

# The message box's latency and a 50 MB paste, on the real X server.
source bench/paste-and-box.sh
paste_and_box build/bench/app/Tenkaro-13 "$out/rows.txt" "$out"

python3 scripts/bench-table.py "$out"
