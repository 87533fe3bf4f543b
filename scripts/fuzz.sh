#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 20) on a copy
# of its committed seed corpus. New findings go to build/fuzz/findings/.
#
#   fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" >/dev/null

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
findings=build/fuzz/findings
mkdir -p "$findings"

for target in str_to_float ok_command box_text; do
    corpus=build/fuzz/corpus/$target
    rm -rf "$corpus"
    mkdir -p "$corpus"
    cp fuzz/corpus/$target/* "$corpus/"
    echo "=== $target, ${seconds} s"
    build/fuzz/fuzz/${target}_fuzzer -max_total_time="$seconds" -max_len=4096 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1 "$corpus" \
        2>"$findings/$target.log" || { tail -n 40 "$findings/$target.log"; exit 1; }
    grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$findings/$target.log"
    grep -E '^#[0-9]+[[:space:]]+DONE' "$findings/$target.log" | tail -n 1 || true
done
