#!/usr/bin/env bash
# Checks the form of the sources: every C++ file as .clang-format lays it out,
# every shell script clean under shellcheck, and every Python file compiling.
# Fails on any difference.
set -euo pipefail
cd "$(dirname "$0")/.."

missing=()
for tool in clang-format shellcheck; do command -v "$tool" >/dev/null || missing+=("$tool"); done
if [ ${#missing[@]} -gt 0 ]; then
    as_root=()
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    "${as_root[@]}" apt-get update -q >/dev/null
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

echo "=== clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "=== shellcheck"
git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck -x -P SCRIPTDIR
echo "=== python"
git ls-files -z '*.py' | xargs -0 -r python3 -c '
import sys
for path in sys.argv[1:]:
    compile(open(path, encoding="utf-8").read(), path, "exec")
'
echo "lint: clean"
