#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the computation alone
# without Qt, then everything with warnings as errors, then everything again
# under the address and undefined-behaviour sanitizers; then the Debian package
# through lintian and onto a fresh Debian root; last, each fuzzer briefly on its
# seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
jobs=$(nproc)
passed=0
failed=0

for preset in ci-no-ui ci sanitize; do
    echo "=== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    status=0
    ctest --preset "$preset" -j "$jobs" | tee "build/$preset/ctest.log" || status=$?
    summary=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "build/$preset/ctest.log")
    total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$summary")
    failures=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
    passed=$((passed + total - failures))
    failed=$((failed + failures))
    [ "$status" -eq 0 ] || { echo "tests: $passed passed, $failed failed"; exit "$status"; }
done

# The Debian package: lintian finds no error or warning, and it installs and
# runs on a fresh minimal root of the same Debian release.
for step in package check-package; do
    echo "=== $step"
    if bash "scripts/$step.sh"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "tests: $passed passed, $failed failed"
        exit 1
    fi
done

echo "=== fuzz"
bash scripts/fuzz.sh 20

echo "tests: $passed passed, $failed failed"
