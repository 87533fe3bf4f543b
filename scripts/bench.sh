#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and prints one table. Every
# figure is a ratio taken side by side in the same run, against a yardstick:
# the machines are shared and noisy, so the absolute times only orient.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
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

python3 - "$out" <<'PY'
import json, statistics, sys
out = sys.argv[1]
runs = json.load(open(f"{out}/crank.json"))["benchmarks"]
median = {b["run_name"]: b["real_time"] for b in runs if b.get("aggregate_name") == "median"}

def column(path, index):
    return statistics.median(float(line.split()[index]) for line in open(path))

rows = [
    ("ComputeCrankAngle / bare x87 steps (ns)", median["BM_ComputeCrankAngle"], median["BM_BareX87Steps"], 1.5),
    ("StrToFloat / strtold, short texts (ns)", median["BM_StrToFloat/short"], median["BM_Strtold/short"], 2.0),
    ("StrToFloat / strtold, long digit strings (ns)", median["BM_StrToFloat/long"], median["BM_Strtold/long"], 2.0),
    ("start-up to window mapped / one-label Qt window (ms)", column(f"{out}/program.txt", 0), column(f"{out}/minimal.txt", 0), 1.10),
    ("peak resident memory / one-label Qt window (MiB)", column(f"{out}/program.txt", 1), column(f"{out}/minimal.txt", 1), 1.10),
    ("start-up / the same design in plain Qt (ms)", column(f"{out}/program.txt", 0), column(f"{out}/plain.txt", 0), None),
    ("peak memory / the same design in plain Qt (MiB)", column(f"{out}/program.txt", 1), column(f"{out}/plain.txt", 1), None),
]
print("| measure | ours | yardstick | ratio | goal | met |")
print("|---|---:|---:|---:|---:|:---:|")
for name, ours, base, goal in rows:
    ratio = ours / base
    verdict = "" if goal is None else ("yes" if ratio <= goal else "NO")
    goal_text = "" if goal is None else f"{goal:.2f}"
    print(f"| {name} | {ours:.1f} | {base:.1f} | {ratio:.2f} | {goal_text} | {verdict} |")
presses, med, p99, worst = open(f"{out}/enter.txt").read().split()
print(f"| Enter to result painted in szog, offscreen (µs) | {float(med):.1f} median of {presses} | p99 {float(p99):.1f} | worst {float(worst):.1f} | | |")
PY
