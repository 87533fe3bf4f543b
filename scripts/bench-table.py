"""Prints the benchmark table from the raw results that scripts/bench.sh
gathered in the folder given: Google Benchmark's JSON for the computation and
the conversion, one line per start-up run (and one count of instructions per
callgrind run), and the Enter latency figures. Rows whose results are not
there (bench.sh startup) are left out."""
import json, os, statistics, sys
out = sys.argv[1]

def have(name):
    return os.path.exists(f"{out}/{name}")

def column(path, index):
    return statistics.median(float(line.split()[index]) for line in open(path))

def instructions(name):
    """The median count of instructions to the first frame, in millions, and
    the spread of the counts, (largest - smallest) / median."""
    counts = [int(line) for line in open(f"{out}/{name}.ir")]
    median = statistics.median(counts)
    return median / 1e6, (max(counts) - min(counts)) / median, len(counts)

rows = []
if have("crank.json"):
    runs = json.load(open(f"{out}/crank.json"))["benchmarks"]
    median = {b["run_name"]: b["real_time"] for b in runs if b.get("aggregate_name") == "median"}
    rows += [
        ("ComputeCrankAngle / bare x87 steps (ns)", median["BM_ComputeCrankAngle"], median["BM_BareX87Steps"], 1.5),
        ("StrToFloat / strtold, short texts (ns)", median["BM_StrToFloat/short"], median["BM_Strtold/short"], 2.0),
        ("StrToFloat / strtold, long digit strings (ns)", median["BM_StrToFloat/long"], median["BM_Strtold/long"], 2.0),
    ]
irs = {}
if have("program.ir"):
    irs = {name: instructions(name) for name in ("program", "plain", "minimal")}
    rows += [
        ("instructions to the first painted frame / the design's floor in plain Qt (M)", irs["program"], irs["plain"], 1.03),
        ("instructions to the first painted frame / one-label Qt window (M)", irs["program"], irs["minimal"], None),
        ("instructions: the design's floor / one-label Qt window (M)", irs["plain"], irs["minimal"], None),
    ]
rows += [
    ("first painted frame / one-label Qt window (ms)", column(f"{out}/program.txt", 2), column(f"{out}/minimal.txt", 2), 1.10),
    ("first painted frame / the design's floor in plain Qt (ms)", column(f"{out}/program.txt", 2), column(f"{out}/plain.txt", 2), None),
    ("window mapped / one-label Qt window (ms)", column(f"{out}/program.txt", 0), column(f"{out}/minimal.txt", 0), None),
    ("peak resident memory / one-label Qt window (MiB)", column(f"{out}/program.txt", 1), column(f"{out}/minimal.txt", 1), 1.10),
    ("peak memory / the design's floor in plain Qt (MiB)", column(f"{out}/program.txt", 1), column(f"{out}/plain.txt", 1), None),
]

def cell(value):
    if isinstance(value, tuple):  # instructions: median, spread, runs
        median, spread, runs = value
        return f"{median:.2f} (spread {spread * 100:.2f} %)"
    return f"{value:.1f}"

def plain(value):
    return value[0] if isinstance(value, tuple) else value

print("| measure | ours | yardstick | ratio | goal | met |")
print("|---|---:|---:|---:|---:|:---:|")
for name, ours, base, goal in rows:
    ratio = plain(ours) / plain(base)
    verdict = "" if goal is None else ("yes" if ratio <= goal else "NO")
    goal_text = "" if goal is None else f"{goal:.2f}"
    digits = 3 if isinstance(ours, tuple) else 2
    print(f"| {name} | {cell(ours)} | {cell(base)} | {ratio:.{digits}f} | {goal_text} | {verdict} |")
if irs:
    runs = irs["program"][2]
    print(f"| (instructions: callgrind, whole process to the first frame, median of {runs}) | | | | | |")
if have("enter.txt"):
    presses, med, p99, worst = open(f"{out}/enter.txt").read().split()
    print(f"| Enter to result painted in szog, offscreen (µs) | {float(med):.1f} median of {presses} | p99 {float(p99):.1f} | worst {float(worst):.1f} | | |")
if have("rows.txt"):
    print(open(f"{out}/rows.txt").read(), end="")
