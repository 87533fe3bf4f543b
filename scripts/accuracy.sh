#!/usr/bin/env bash
# Installs what is missing, builds the accuracy tool and prints its report:
# ComputeCrankAngle against the exact formula in 256-bit MPFR arithmetic over
# 3,960,000 engines: realistic ones between and at the dead centres, and probes
# just past them, with lengths to 0.1 mm, to 0.01 mm and with every bit.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench -j "$(nproc)" --target accuracy >/dev/null
build/bench/bench/accuracy 60000
