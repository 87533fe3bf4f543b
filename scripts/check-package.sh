#!/usr/bin/env bash
# Proves the package's Depends line on a fresh machine: makes a minimal root of
# the Debian release this machine runs (debootstrap minbase), installs the
# package there with apt-get and nothing else, not even its Recommends, and runs
# the installed program in it against an X server and window manager on this
# machine: the window must map, Enter must give 22.47, and Alt+F4 must end it
# with exit code 0. Needs root: another user's run goes through sudo, as the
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
source scripts/lib/x-session.sh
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
    stop_program_and_x_session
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

# An X server and a window manager here; the program in the root reaches
# them through the server's socket.
start_x_session "$work" 1024x768x24 openbox
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

chroot "$root" env -i DISPLAY="$DISPLAY" LC_ALL=C.UTF-8 HOME=/root /usr/bin/Tenkaro-13 \
    >"$work/app.log" 2>&1 &
app=$!
# The first start in a fresh root also builds fontconfig's cache: on a busy
# machine that can take a while.
window=""
for _ in $(seq 600); do
    window=$(main_window || true)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
done
[ -n "$window" ] || { echo "FAIL: the installed program's window did not map"; cat "$work/app.log"; exit 1; }
echo "the window mapped: $(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
xdotool windowactivate --sync "$window" 2>/dev/null || true
sleep 0.5
xdotool key Return
sleep 0.3
xdotool key Tab Tab Tab  # to szog, selecting the result
result=$(clipboard_after xdotool key --clearmodifiers ctrl+c)
echo "Enter gives: $result"
xdotool key --clearmodifiers alt+F4
code=0
wait "$app" || code=$?
app=""
echo "exit code after Alt+F4: $code"
if [ "$result" != "22.47" ] || [ "$code" -ne 0 ]; then
    cat "$work/app.log"
    exit 1
fi
echo "check-package: the installed package works"
