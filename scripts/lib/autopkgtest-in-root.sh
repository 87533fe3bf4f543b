#!/bin/sh
# Runs inside a fresh root made by check-package.sh: autopkgtest, on this root
# itself (the null server), against each package given in turn, with the
# tests of the source package SOURCE (debian/tests/control). Each package is
# installed over the one before it, as an upgrade of the system would, and
# must then be the installed version.
#
#   autopkgtest-in-root.sh SOURCE.dsc PACKAGE.deb...
set -eu
dsc=$1
shift
out=/check/out
apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends autopkgtest >"$out/install.log" 2>&1 ||
    { tail -n 20 "$out/install.log"; exit 1; }
before=$(dpkg-query -W -f='.\n' | wc -l)
n=0
for deb in "$@"; do
    n=$((n + 1))
    version=$(dpkg-deb -f "$deb" Version)
    was=$(dpkg-query -W -f='${Version}' tenkaro-13 2>/dev/null || echo none)
    echo "=== autopkgtest $(basename "$deb") (installed before: $was)"
    if ! autopkgtest --output-dir "$out/autopkgtest-$n" "$deb" "$dsc" -- null >"$out/autopkgtest-$n.log" 2>&1; then
        tail -n 40 "$out/autopkgtest-$n.log"
        exit 1
    fi
    sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$out/autopkgtest-$n.log"
    now=$(dpkg-query -W -f='${Version}' tenkaro-13)
    [ "$now" = "$version" ] || { echo "installed: $now, not $version"; exit 1; }
    echo "installed: tenkaro-13 $was -> $now"
done
echo "packages in the root: $before before the tests, $(dpkg-query -W -f='.\n' | wc -l) after"
