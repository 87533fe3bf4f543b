#!/bin/sh
# Runs inside a fresh root made by clean_root_build (scripts/lib/clean-root.sh):
# installs the Build-Depends and nothing else, builds the source and binary
# packages with dpkg-buildpackage (the unit and widget tests run in
# dh_auto_test), then installs lintian and checks the .changes. What it makes
# lands in /build/out.
#
#   build-in-root.sh SRC JOBS [--vary]
#
# --vary builds in an environment unlike the first build's in every way that
# must not reach the package: another user, a clock 400 days later (the
# changelog's date, SOURCE_DATE_EPOCH, unchanged), another time zone, locale,
# umask and host name, and half the jobs; clean_root_build has put the
# source at another path.
set -eu
src=$1
jobs=$2
vary=${3:-}
out=/build/out
apt_install() { DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$@"; }

cd "$src"
echo "=== apt-get build-dep: the Build-Depends"
apt-get update -q >/dev/null
DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -q --no-install-recommends . >"$out/build-dep.log" 2>&1 ||
    { tail -n 20 "$out/build-dep.log"; exit 1; }
grep -E 'newly installed' "$out/build-dep.log"

# The build, with a line that tells the environment it ran in.
cat >/build/build <<'BUILD'
#!/bin/sh
echo "build environment: user $(id -un), host $(hostname), $(date -R), TZ=${TZ:-unset}, LC_ALL=${LC_ALL:-unset}, umask $(umask), in $PWD, $DEB_BUILD_OPTIONS"
exec dpkg-buildpackage -us -uc
BUILD
chmod 755 /build/build
build=/build/build
if [ "$vary" = --vary ]; then
    apt_install faketime locales >"$out/vary.log" 2>&1 || { tail -n 20 "$out/vary.log"; exit 1; }
    echo "hu_HU.UTF-8 UTF-8" >/etc/locale.gen
    locale-gen >>"$out/vary.log" 2>&1
    useradd --create-home --shell /bin/sh another-builder
    chown -R another-builder: "$(dirname "$src")"
    cat >/build/varied-build <<VARIED
#!/bin/sh
umask 0002
export HOME=/home/another-builder TZ=Pacific/Kiritimati LANG=hu_HU.UTF-8 LC_ALL=hu_HU.UTF-8
exec faketime -f +400d $build
VARIED
    chmod 755 /build/varied-build
    jobs=$(((jobs + 1) / 2))
    build="unshare --uts sh -c 'hostname another-host && exec runuser -u another-builder -- /build/varied-build'"
fi

echo "=== dpkg-buildpackage"
start=$(date +%s)
if ! DEB_BUILD_OPTIONS="parallel=$jobs" sh -c "$build" >"$out/build.log" 2>&1; then
    tail -n 40 "$out/build.log"
    exit 1
fi
grep -E '^build environment: |^[0-9]+% tests passed' "$out/build.log" || true
echo "built in $(($(date +%s) - start)) s"
find .. -maxdepth 1 -type f \( -name '*.deb' -o -name '*.dsc' -o -name '*.tar.*' -o -name '*.buildinfo' -o -name '*.changes' \) \
    -exec cp -t "$out" {} +
# The binary package's version names the release of this root (debian/rules).
version=$(dpkg-deb -f "$(ls "$out"/tenkaro-13_*.deb)" Version)
# shellcheck disable=SC1091 # the root's own
release=$(. /etc/os-release && echo "$VERSION_ID")
case $version in
    *"+deb${release}u1") echo "version: $version" ;;
    *) echo "version $version does not name this root's release"; exit 1 ;;
esac
[ "$vary" = --vary ] && exit 0

echo "=== lintian --pedantic"
apt_install lintian >"$out/lintian-install.log" 2>&1 || { tail -n 20 "$out/lintian-install.log"; exit 1; }
changes=$(ls "$out"/*.changes)
lintian --pedantic --display-info --show-overrides "$changes" | tee "$out/lintian.txt"
echo "lintian $(dpkg-query -W -f='${Version}' lintian)"
if grep -qE '^[EW]: ' "$out/lintian.txt"; then
    echo "lintian: errors or warnings above"
    exit 1
fi
