#!/usr/bin/env bash
# Proves the package's Depends line on a fresh machine: makes a minimal root of
# the Debian release this machine runs (debootstrap minbase), installs the
# package there with apt-get and nothing else, not even its Recommends, and runs
# the installed program in it against an X server and window manager on this
# machine (tests/e2e/installed_package.py, where every wait has a deadline): the
# window must map, Enter must give 22.47, and Alt+F4 must end it with exit
# code 0. Needs root: another user's run goes through sudo, as the
# package installs do.
#
#   check-package.sh [--release NAME] [PACKAGE]
#
# PACKAGE defaults to what scripts/package.sh made; --release names another
# release for the root, as when a package built on bookworm is to prove that it
# installs and runs on trixie.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        { echo "check-package.sh needs root to make a fresh Debian root: run it as root, or install sudo." >&2; exit 1; }
    exec sudo bash "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh

release=$(host_release)
if [ "${1:-}" = --release ]; then
    release=$2
    shift 2
fi
bash scripts/install-deps.sh test
deb=$(realpath "${1:-$(ls build/package/tenkaro-13_*.deb)}")

work=$(mktemp -d)
root=$work/root
cleanup() {
    unmount_root "$root"
    rm -rf "$work"
}
trap cleanup EXIT

echo "=== debootstrap --variant=minbase $release"
make_root "$release" "$root"
mount_root "$root"
cp "$deb" "$root/tmp/"
before=$(chroot "$root" dpkg-query -W -f='.\n' | wc -l)

echo "=== apt-get install ./$(basename "$deb")"
chroot "$root" apt-get update -q >"$work/update.log" 2>&1
chroot "$root" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -q --no-install-recommends "./tmp/$(basename "$deb")" >"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log"; exit 1; }
grep -E 'newly installed|^Need to get|^After this operation' "$work/apt.log" || true
echo "packages in the root: $before before, $(chroot "$root" dpkg-query -W -f='.\n' | wc -l) after"

# The program in the root, started as the end-to-end tests start a program:
# on an X server and window manager of the test's own, whose socket folder the
# root shares, with no more of this machine's environment than the display and
# the locale.
[ -d /tmp/.X11-unix ] || mkdir -m 1777 /tmp/.X11-unix
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
starter=$work/installed-Tenkaro-13
cat >"$starter" <<EOF
#!/bin/sh
exec chroot "$root" env -i DISPLAY="\$DISPLAY" LC_ALL="\$LC_ALL" HOME=/root /usr/bin/Tenkaro-13 "\$@"
EOF
chmod +x "$starter"

echo "=== the installed program: the window, Enter, Alt+F4"
if ! PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -p no:cacheprovider -q -rfEsxX \
    --basetemp="$work/pytest" --program="$starter" tests/e2e/installed_package.py; then
    for log in "$work"/pytest/*/program-*.log; do
        [ -f "$log" ] && { echo "--- what the program said:"; cat "$log"; }
    done
    exit 1
fi
echo "check-package: the installed package works"
