#!/usr/bin/env bash
# Installs what is missing, builds the accuracy tool and prints its report:
# ComputeCrankAngle against the exact formula in 256-bit MPFR arithmetic over
# 1,200,000 realistic engines.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target accuracy >/dev/null
build/bench/bench/accuracy 60000
