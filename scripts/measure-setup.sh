#!/usr/bin/env bash
# Measures what the README's two commands install on a fresh minimal root of a
# Debian release (debootstrap minbase, plus git): packages, download, disk and
# time for each of `install-deps.sh run` and `install-deps.sh test`, and how
# set-up behaves for a user without sudo and for one with it. Needs root and
# apt's network.
#
#   measure-setup.sh [RELEASE]   (default: the release this machine runs)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh

release=${1:-$(host_release)}
bash scripts/install-deps.sh package  # debootstrap
make_root_workspace tenkaro-setup

echo "=== $release"
make_root "$release" "$root" git,ca-certificates
mount_root "$root"
git clone -q . "$root/src"
chroot "$root" apt-get update -q >/dev/null

packages() { chroot "$root" dpkg-query -W -f='.\n' | wc -l; }
used_mb() { du -smx "$root" | cut -f1; }

# A user with neither root nor sudo: one sentence, a non-zero exit, nothing installed.
chroot "$root" useradd -m builder
code=0
said=$(chroot "$root" su builder -c 'cd /src && bash scripts/install-deps.sh run' 2>&1) || code=$?
echo "no root, no sudo: exit $code: $said"

for profile in run test; do
    before=$(packages)
    disk=$(used_mb)
    start=$(date +%s)
    chroot "$root" bash -c "cd /src && bash scripts/install-deps.sh $profile" >"$root/setup-$profile.log" 2>&1
    seconds=$(($(date +%s) - start))
    echo "install-deps.sh $profile: $(($(packages) - before)) packages, $(($(used_mb) - disk)) MB more in the root (apt's archive cache included), ${seconds} s"
    for line in 'newly installed' 'Need to get' 'After this operation'; do
        grep -m1 "$line" "$root/setup-$profile.log" | sed 's/^ */    /' || true
    done
    if [ "$profile" = run ]; then
        start=$(date +%s)
        # shellcheck disable=SC2016 # $(nproc) is the root's, expanded there
        chroot "$root" bash -c 'cd /src && cmake --preset release >/dev/null &&
            cmake --build --preset release -j "$(nproc)" >/dev/null'
        echo "    then the release build: $(($(date +%s) - start)) s"
        chroot "$root" apt-get install -y -q sudo >/dev/null
    fi
done

# With sudo: installs, and debconf keeps its non-interactive frontend.
echo 'builder ALL=(ALL) NOPASSWD: ALL' >"$root/etc/sudoers.d/builder"
chroot "$root" apt-get remove -y -q fonts-liberation >/dev/null
code=0
chroot "$root" su builder -c 'cd /src && bash scripts/install-deps.sh run' >"$root/sudo.log" 2>&1 || code=$?
echo "with sudo: exit $code; debconf frontend complaints: $(grep -c 'unable to initialize frontend' "$root/sudo.log" || true)"
