#!/usr/bin/env bash
# Runs the README's test command on a fresh minimal root of another Debian
# release (debootstrap minbase, plus git), as a new user of that release would:
# the sources as they stand here, `bash scripts/test.sh` inside the root, as
# root. Its output ends with the count of that run. The package checks are
# left out there: `package.sh --release`, `check-package.sh --release` and
# `check-reproducible.sh --release` make roots of that release from here. Needs
# root and apt's network.
#
#   test-on-release.sh RELEASE   (bookworm, trixie)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh

release=$1
bash scripts/install-deps.sh package  # debootstrap
make_root_workspace tenkaro-release

echo "=== a fresh $release root"
make_root "$release" "$root" git,ca-certificates
mount_root "$root"
# The sources as they stand, committed or not, without what was built here.
mkdir "$root/src"
git ls-files -z --cached --others --exclude-standard |
    tar --null -T - -cf - | tar -C "$root/src" -xf -
echo "=== bash scripts/test.sh on $release"
chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root CI="${CI:-}" TENKARO_PACKAGE_CHECKED_OUTSIDE=1 \
    bash -c 'cd /src && bash scripts/test.sh' </dev/null
