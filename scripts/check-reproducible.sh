#!/usr/bin/env bash
# Proves that the package is reproducible: the same sources built twice, each
# in a fresh root of the Debian release (scripts/package.sh's build), the
# second in an environment unlike the first in every way that must not reach
# the package: another build path, user, time zone, locale, umask, host name
# and number of jobs, and a clock 400 days later with SOURCE_DATE_EPOCH (the
# changelog's date) unchanged (scripts/lib/build-in-root.sh --vary). Every
# .deb must be the same bit for bit; diffoscope shows what differs where one
# does not. Needs root; another user's run goes through sudo.
#
#   check-reproducible.sh [--release NAME]
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        { echo "check-reproducible.sh needs root for its fresh Debian roots: run it as root, or install sudo." >&2; exit 1; }
    exec sudo bash "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh
source scripts/lib/clean-root.sh

release=$(host_release)
[ "${1:-}" = --release ] && release=$2
bash scripts/install-deps.sh package
command -v diffoscope >/dev/null || bash scripts/install-deps.sh test

out=build/reproducible/$release
version=$(dpkg-parsechangelog -S Version)
src=$out/src/tenkaro-13-$version
rm -rf "$out"
mkdir -p "$src"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf - | tar -C "$src" -xf -

echo "=== two builds in fresh $release roots, side by side: as usual, and varied"
start=$(date +%s)
clean_root_build "$release" "$src" "$out/first" >"$out/first.log" 2>&1 &
first=$!
clean_root_build "$release" "$src" "$out/varied" --vary >"$out/varied.log" 2>&1 &
varied=$!
status=0
wait "$first" || { status=1; echo "--- the first build failed:"; tail -n 30 "$out/first.log"; }
wait "$varied" || { status=1; echo "--- the varied build failed:"; tail -n 30 "$out/varied.log"; }
[ "$status" -eq 0 ]
echo "both built in $(($(date +%s) - start)) s"

same=0
for deb in "$out"/first/*.deb; do
    other=$out/varied/$(basename "$deb")
    if cmp -s "$deb" "$other"; then
        echo "same: $(basename "$deb") $(sha256sum <"$deb" | cut -c1-16)"
    else
        echo "differs: $(basename "$deb")"
        diffoscope --text - "$deb" "$other" || true
        same=1
    fi
done
[ "$same" -eq 0 ] || { echo "check-reproducible: the builds differ"; exit 1; }
diffoscope "$out"/first/tenkaro-13_*.deb "$out"/varied/tenkaro-13_*.deb >/dev/null
echo "check-reproducible: every .deb the same bit for bit, and diffoscope finds no difference"
