#!/usr/bin/env bash
# Makes the Debian source and binary packages the Debian way, from debian/:
# dpkg-buildpackage in a fresh root of a Debian release that holds only
# build-essential and the Build-Depends (mmdebstrap), where dh_auto_test runs
# the unit and widget tests; then that release's lintian checks the .changes
# with --pedantic and fails on any error or warning. Needs root for the root;
# another user's run goes through sudo.
#
#   package.sh [--release NAME] [--host]
#
# The packages land in build/package/RELEASE/ (RELEASE defaults to the one this
# machine runs). --host builds on this machine instead, for everyday use: no
# fresh root, no root needed, the Build-Depends installed here.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh
source scripts/lib/clean-root.sh

release=$(host_release)
on_host=""
while [ $# -gt 0 ]; do
    case $1 in
        --release) release=$2; shift 2 ;;
        --host) on_host=1; shift ;;
        *) echo "usage: package.sh [--release NAME] [--host]" >&2; exit 2 ;;
    esac
done
if [ -z "$on_host" ] && [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        { echo "package.sh needs root for its fresh Debian root: run it as root, install sudo, or build here with --host." >&2; exit 1; }
    exec sudo bash "$(realpath "$0")" --release "$release"
fi
bash scripts/install-deps.sh package

out=build/package/$release
version=$(dpkg-parsechangelog -S Version)
src=$out/src/tenkaro-13-$version
rm -rf "$out"
mkdir -p "$src"
# The sources as they stand, committed or not, without what was built here.
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf - | tar -C "$src" -xf -

start=$(date +%s)
if [ -n "$on_host" ]; then
    [ "$release" = "$(host_release)" ] || { echo "--host builds for $(host_release), this machine's release, only" >&2; exit 2; }
    echo "=== dpkg-buildpackage on this machine"
    (cd "$src" && DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -us -uc) >"$out/build.log" 2>&1 ||
        { tail -n 40 "$out/build.log"; exit 1; }
    find "$out/src" -maxdepth 1 -type f -exec mv -t "$out" {} +
    echo "=== lintian --pedantic"
    lintian --pedantic --display-info --show-overrides "$out"/*.changes | tee "$out/lintian.txt"
    if grep -qE '^[EW]: ' "$out/lintian.txt"; then echo "lintian: errors or warnings above"; exit 1; fi
else
    echo "=== dpkg-buildpackage in a fresh $release root"
    clean_root_build "$release" "$src" "$out"
fi
rm -rf "$out/src"
echo "package: $(ls "$out"/tenkaro-13_*.deb) ($(($(date +%s) - start)) s)"
