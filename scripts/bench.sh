#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks and prints one table. Every
# figure is a ratio taken side by side in the same run, against a yardstick:
# the machines are shared and noisy, so the absolute times only orient.
#
#   bench.sh            every row
#   bench.sh startup    only the start-up rows: instructions and time to the
#                       first painted frame, and peak memory
set -euo pipefail
only=${1:-all}
case $only in
    all | startup) ;;
    *)
        echo "usage: bench.sh [startup]" >&2
        exit 2
        ;;
esac
cd "$(dirname "$0")/.."
source scripts/lib/x-session.sh

bash scripts/install-deps.sh test
# Instructions to the first frame are counted by callgrind: valgrind, the
# same way install-deps.sh installs, as root or through sudo.
if ! command -v valgrind >/dev/null; then
    as_root=(env DEBIAN_FRONTEND=noninteractive)
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || {
            echo "The benchmarks need valgrind: run 'apt-get install valgrind' as root, then try again." >&2
            exit 1
        }
        as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
    fi
    "${as_root[@]}" apt-get update -q >/dev/null
    "${as_root[@]}" apt-get install -y -q --no-install-recommends valgrind
fi
# Linked as the package links it (full RELRO, bind-now): start-up pays for
# binding every symbol at load, as the installed program does.
cmake --preset bench -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" >/dev/null
cmake --build --preset bench -j "$(nproc)" >/dev/null
bin=build/bench/bench
out=$(mktemp -d)
trap 'stop_x_session; rm -rf "$out"' EXIT

pin=""
command -v taskset >/dev/null && pin="taskset -c $(($(nproc) - 1))"
# The computation and the conversion: medians of 15 repetitions, on one core.
if [ "$only" = all ]; then
    $pin "$bin/crank_benchmark" --benchmark_repetitions=15 --benchmark_min_time=0.2 \
        --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/crank.json" 2>/dev/null
fi

# Start-up, in an X server of our own without a window manager, in the default
# look: the environment holds nothing but the display, the home folder and the
# locale, so no style, theme or scale a desktop sets leaks in. The program, a
# one-label Qt window and the design's floor (the same window in plain Qt) take
# turns; the order rotates, so that no program always runs first.
start_x_session "$out" 1024x768x24 none
shim=$PWD/$bin/libfirst_frame_shim.so
plain_env=(env -i PATH="$PATH" HOME="$HOME" DISPLAY="$DISPLAY" LC_ALL=C.UTF-8)
programs=("Tenkaro-13 build/bench/app/Tenkaro-13 program" "Minimal $bin/minimal_window minimal"
    "PlainDesign $bin/plain_design_window plain")

# Instructions to the first painted frame, the whole process from its first
# instruction in the dynamic loader, counted by callgrind: the shim ends the
# process as soon as that frame has gone out. Five rounds.
for round in $(seq 5); do
    for i in 0 1 2; do
        read -r _ path name <<<"${programs[$(((i + round) % 3))]}"
        "${plain_env[@]}" LD_PRELOAD="$shim" TENKARO_EXIT_AT_FIRST_FRAME=1 \
            valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" "$path" \
            >/dev/null 2>"$out/callgrind.log" || {
            cat "$out/callgrind.log" >&2
            exit 1
        }
        awk '/^totals:/ {print $2}' "$out/callgrind.out" >>"$out/$name.ir"
    done
done

# Time to the window's map and to its first painted frame, and peak memory:
# 21 rounds, pinned to one core.
for round in $(seq 21); do
    for i in 0 1 2; do
        read -r title path name <<<"${programs[$(((i + round) % 3))]}"
        $pin "${plain_env[@]}" FIRST_FRAME_SHIM="$shim" \
            "$bin/measure_startup" 1 "$title" "$path" >>"$out/$name.txt" 2>/dev/null
    done
done

if [ "$only" = all ]; then
    "$bin/enter_latency" 20000 >"$out/enter.txt" 2>/dev/null
    # The message box's latency and a 50 MB paste, on the real X server.
    source bench/paste-and-box.sh
    paste_and_box build/bench/app/Tenkaro-13 "$out/rows.txt" "$out"
fi

python3 scripts/bench-table.py "$out"
