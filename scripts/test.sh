#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the computation alone
# without Qt, then everything with warnings as errors, then everything again
# under the address and undefined-behaviour sanitizers; then the Debian package,
# built in a fresh root, through lintian and autopkgtest, and built again to the
# same bytes; last, each fuzzer briefly on its seed corpus. Its last line is the tally, "tests: N passed, M failed", whatever
# stops it.
#
# As root it runs straight through. Another user needs sudo for the package
# installs and the fresh root: sudo asks once, up front, and its timestamp is
# kept fresh for the rest of the run, however short the timeout sudoers sets.
set -euo pipefail
cd "$(dirname "$0")/.."

passed=0
failed=0
keeper=""
finish() {
    local code=$?
    [ -n "$keeper" ] && kill "$keeper" 2>/dev/null
    # A step that stopped the run without a count of its own counts as one failure.
    [ "$code" -eq 0 ] || [ "$failed" -gt 0 ] || failed=1
    [ "$failed" -eq 0 ] || [ "$code" -ne 0 ] || code=1
    echo "tests: $passed passed, $failed failed"
    exit "$code"
}
trap finish EXIT

if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null || ! sudo -v; then
        echo "test.sh needs root or sudo: the packages it installs and the fresh Debian root the package is tried on need root." >&2
        exit 1
    fi
    # sudo -v renews the timestamp only while it is still valid: every 10 s
    # keeps it so for any timeout down to a fraction of a minute.
    (while sleep 10; do sudo -n -v 2>/dev/null || exit 0; done) </dev/null >/dev/null 2>&1 &
    keeper=$!
fi

bash scripts/install-deps.sh test
jobs=$(nproc)

# Adds one ctest run to the tally from the result line of each test it ran, so
# that a ctest that dies before its summary still counts what it did.
tally() {  # tally LOG STATUS
    local ran ok
    ran=$(grep -cE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$1" || true)
    ok=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: ' "$1" | grep -cE ' Passed +[0-9.]+ sec' || true)
    passed=$((passed + ok))
    failed=$((failed + ran - ok))
    if ! grep -qE 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1"; then
        echo "ctest ended (status $2) before its summary: $ran tests ran"
        failed=$((failed + 1))
    elif [ "$2" -ne 0 ] && [ "$ran" -eq "$ok" ]; then
        failed=$((failed + 1))  # ctest failed for a reason no test line shows
    fi
}

for preset in ci-no-ui ci sanitize; do
    echo "=== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    status=0
    ctest --preset "$preset" -j "$jobs" | tee "build/$preset/ctest.log" || status=$?
    tally "build/$preset/ctest.log" "$status"
    [ "$status" -eq 0 ] || exit "$status"
done

# The fresh roots' removal, which cannot reach the host's /dev; then the Debian
# package (through sudo when not root): built in a fresh root of this release,
# where lintian finds no error or warning; tried by autopkgtest on another
# fresh root; built again in a varied environment, the same bit for bit. A run inside a fresh root of another release (scripts/test-on-release.sh)
# leaves them to the machine outside, which makes roots of that release itself.
if [ -n "${TENKARO_PACKAGE_CHECKED_OUTSIDE:-}" ]; then
    echo "=== package: checked from outside this root"
else
    for step in check-fresh-root package check-package check-reproducible; do
        echo "=== $step"
        if bash "scripts/$step.sh"; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            exit 1
        fi
    done
fi

echo "=== fuzz"
bash scripts/fuzz.sh 20
