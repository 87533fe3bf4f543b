#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the computation alone
# without Qt, then everything with warnings as errors, then everything again
# under the address and undefined-behaviour sanitizers; last, each fuzzer
# briefly on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)

for preset in ci-no-ui ci sanitize; do
    echo "=== $preset"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "=== fuzz"
bash scripts/fuzz.sh 20
