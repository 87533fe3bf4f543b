#!/usr/bin/env bash
# Installs what building and running the calculator needs, builds it and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/Tenkaro-13
