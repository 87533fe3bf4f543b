#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and prints one table. Every
# figure is a ratio taken side by side in the same run, against a yardstick:
# the machines are shared and noisy, so the absolute times only orient.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench
out=$(mktemp -d)
trap 'kill ${xserver:-} 2>/dev/null || true; rm -rf "$out"' EXIT

# The computation and the conversion: medians of 15 repetitions, on one core.
pin=""
command -v taskset >/dev/null && pin="taskset -c $(($(nproc) - 1))"
$pin "$bin/crank_benchmark" --benchmark_repetitions=15 --benchmark_min_time=0.2 \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/crank.json" 2>/dev/null

# Start-up and peak memory, the program, a one-label Qt window and the same
# design in plain Qt taking turns, in an X server of our own without a window
# manager.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" 2>/dev/null &
xserver=$!
for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$out/display")"
for _ in $(seq 15); do
    "$bin/measure_startup" 1 Tenkaro-13 build/bench/app/Tenkaro-13 >>"$out/program.txt"
    "$bin/measure_startup" 1 Minimal "$bin/minimal_window" >>"$out/minimal.txt"
    "$bin/measure_startup" 1 PlainDesign "$bin/plain_design_window" >>"$out/plain.txt"
done

"$bin/enter_latency" 20000 >"$out/enter.txt" 2>/dev/null

python3 scripts/bench-table.py "$out"
