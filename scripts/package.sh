#!/usr/bin/env bash
# Installs what is missing, builds the release with Debian's own hardening
# flags and makes the Debian package with CPack; lintian then checks it and
# fails on any error or warning. The package lands in build/package/.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh package

# The compiler and linker flags Debian builds its packages with: fortified
# functions, stack protector, full RELRO, bind-now. CMake reads CXXFLAGS and
# LDFLAGS, but not CPPFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
# shellcheck disable=SC2153 # set by the eval above
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"

build=build/package
rm -f "$build"/tenkaro-13_*.deb
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tenkaro-13_*.deb)

echo "=== lintian $deb"
lintian --fail-on error,warning --display-info "$deb"
echo "package: $deb"
