#!/usr/bin/env bash
# Tries the package as Debian does, with autopkgtest: in a fresh minimal root
# of a Debian release (mmdebstrap, apt variant), autopkgtest installs the
# package and what debian/tests/control names, and runs the installed program
# on an X server and window manager of its own with the end-to-end harness
# (tests/e2e/installed_package.py, where every wait has a deadline): the
# window maps, Enter gives 22.47, Alt+F4 ends it with exit code 0. Given more
# than one package, each is installed over the one before and tried again: a
# Debian 12 build, then a Debian 13 build on a Debian 13 root is the upgrade
# of the system. Needs root; another user's run goes through sudo.
#
#   check-package.sh [--release NAME] [PACKAGE.deb...]
#
# The packages default to what scripts/package.sh made for the release; the
# tests come from the source package beside the last one.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        { echo "check-package.sh needs root to make a fresh Debian root: run it as root, or install sudo." >&2; exit 1; }
    exec sudo bash "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh
source scripts/lib/clean-root.sh

release=$(host_release)
if [ "${1:-}" = --release ]; then
    release=$2
    shift 2
fi
bash scripts/install-deps.sh package
debs=("$@")
[ ${#debs[@]} -gt 0 ] || debs=(build/package/"$release"/tenkaro-13_*.deb)
dsc=$(ls "$(dirname "${debs[-1]}")"/tenkaro-13_*.dsc)

work=$(mktemp -d /tmp/tenkaro-check.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
mkdir "$work/in" "$work/out"
cp "${debs[@]}" "$dsc" "${dsc%.dsc}.tar.xz" scripts/lib/autopkgtest-in-root.sh "$work/in/"
inside=()
for deb in "${debs[@]}"; do inside+=("/check/in/$(basename "$deb")"); done

echo "=== autopkgtest in a fresh $release root"
# shellcheck disable=SC2016 # $1 is the root, for mmdebstrap to expand
mmdebstrap --quiet --variant=apt --mode=unshare \
    --customize-hook='mkdir -p "$1/check"' \
    --customize-hook="copy-in \"$work/in\" /check" \
    --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 \
        sh -c 'mkdir -p /check/out; sh /check/in/autopkgtest-in-root.sh /check/in/$(basename "$dsc") ${inside[*]}; echo \$? >/check/out/status'" \
    --customize-hook="sync-out /check/out \"$work/out\"" \
    "$release" /dev/null "$(clean_root_mirror)"
mkdir -p "build/package/check-$release"
rm -rf "build/package/check-$release"/*
cp -r "$work/out"/. "build/package/check-$release/"
[ "$(cat "$work/out/status")" = 0 ]
echo "check-package: autopkgtest passed on $release"
