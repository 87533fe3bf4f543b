"""Prints the benchmark table from the raw results that scripts/bench.sh
gathered in the folder given: Google Benchmark's JSON for the computation and
the conversion, one line per start-up run, and the Enter latency figures."""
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
    ("first painted frame / one-label Qt window (ms)", column(f"{out}/program.txt", 2), column(f"{out}/minimal.txt", 2), 1.10),
    ("first painted frame / the same design in plain Qt (ms)", column(f"{out}/program.txt", 2), column(f"{out}/plain.txt", 2), 1.00),
    ("window mapped / one-label Qt window (ms)", column(f"{out}/program.txt", 0), column(f"{out}/minimal.txt", 0), None),
    ("peak resident memory / one-label Qt window (MiB)", column(f"{out}/program.txt", 1), column(f"{out}/minimal.txt", 1), 1.10),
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
try:
    print(open(f"{out}/rows.txt").read(), end="")
except FileNotFoundError:
    pass
