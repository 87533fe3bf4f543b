#!/usr/bin/env bash
# Runs the README's test command as an ordinary user with sudo on a fresh
# minimal root of a Debian release (debootstrap minbase, plus git and sudo):
# the user has a password and a sudo timestamp that expires after half a
# minute, clones the sources as they are committed here and runs
# `bash scripts/test.sh` on a terminal, as a person would; the password is
# typed once, when sudo first asks. Fails if sudo asks a second time. The
# terminal's whole output lands in build/test-as-user-RELEASE.log. Needs root
# and apt's network.
#
#   test-as-user.sh [RELEASE]   (default: the release this machine runs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh

release=${1:-$(host_release)}
bash scripts/install-deps.sh package  # debootstrap
make_root_workspace tenkaro-user

echo "=== a fresh $release root with a user who has sudo"
make_root "$release" "$root" git,ca-certificates,sudo
mount_root "$root"
# The terminal below is one of this machine's: sudo must find it in /dev/pts.
bind_into_root /dev/pts "$root/dev/pts"
git clone -q --bare . "$root/srv/tenkaro-13.git"
password=tenkaro-$RANDOM$RANDOM
chroot "$root" useradd -m -s /bin/bash builder
echo "builder:$password" | chroot "$root" chpasswd
printf '%s\n' 'builder ALL=(ALL:ALL) ALL' 'Defaults:builder timestamp_timeout=0.5' \
    >"$root/etc/sudoers.d/builder"
chmod 440 "$root/etc/sudoers.d/builder"
# What a booted system and a login session give the user: its host name known,
# X's socket folder
# (systemd-tmpfiles) and a runtime folder of its own (pam_systemd).
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
install -d -m 1777 "$root/tmp/.X11-unix"
uid=$(chroot "$root" id -u builder)
chown -R "$uid:$uid" "$root/srv/tenkaro-13.git"
install -d -m 700 -o "$uid" -g "$uid" "$root/run/user/$uid"

# On a terminal of its own (su -c alone would leave the command without one),
# as a person types it; the password goes in when
# sudo asks for it, and only then.
log=$work/terminal.log
mkfifo "$work/keys"
start=$(date +%s)
script -qfec "chroot $root su --pty - builder -c 'export XDG_RUNTIME_DIR=/run/user/$uid &&
    git clone -q /srv/tenkaro-13.git tenkaro-13 && cd tenkaro-13 && bash scripts/test.sh'" \
    "$log" <"$work/keys" >/dev/null &
terminal=$!
exec 3>"$work/keys"
asked=0
while kill -0 "$terminal" 2>/dev/null; do
    now=$(grep -c 'password for builder' "$log" || true)
    if [ "$now" -gt "$asked" ]; then
        asked=$now
        if [ "$asked" -gt 1 ]; then
            echo "FAIL: sudo asked for the password again"
            kill "$terminal"
            break
        fi
        printf '%s\n' "$password" >&3
    fi
    sleep 1
done
code=0
wait "$terminal" || code=$?
exec 3>&-
minutes=$((($(date +%s) - start) / 60))
mkdir -p build
tr -d '\r' <"$log" >"build/test-as-user-$release.log"
grep -aE '^(=== |tests: |ctest ended|FAIL)|tests passed, ' "build/test-as-user-$release.log" || true
[ "$code" -eq 0 ] || { echo "--- the terminal's last lines:"; tail -n 30 "build/test-as-user-$release.log"; }
echo "sudo asked for the password $asked time(s); exit $code after $minutes min"
[ "$asked" -eq 1 ] && [ "$code" -eq 0 ]
