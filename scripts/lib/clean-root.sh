# shellcheck shell=bash
# Sourced by the packaging scripts: a fresh Debian root that lives for one
# command. mmdebstrap makes it in unshare mode with /dev/null as its target:
# its mounts sit in a mount namespace of its own, whatever ran inside ends
# with the root's own process namespace, and nothing stays on disk. Needs
# root (mmdebstrap unshares the mount namespace).

# The options every root takes: the mirror that the other fresh roots use.
clean_root_mirror() {
    echo "${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
}

# Builds the source tree SRC (a folder PACKAGE-VERSION) with dpkg-buildpackage
# in a fresh RELEASE root that holds build-essential and the Build-Depends
# alone, and checks the .changes with that release's lintian; the packages,
# the build log and lintian's report land in OUT. EXTRA is handed to the
# build inside (scripts/lib/build-in-root.sh): "--vary" for the second
# build of the reproducibility check.
clean_root_build() {  # clean_root_build RELEASE SRC OUT [EXTRA...]
    local release=$1 src=$2 out=$3
    shift 3
    local inside=/build
    [ "${1:-}" = --vary ] && inside=/srv/build-elsewhere/a/longer/path
    inside=$inside/$(basename "$src")
    mkdir -p "$out"
    mmdebstrap --quiet --variant=buildd --mode=unshare \
        --customize-hook="mkdir -p \"\$1$(dirname "$inside")\" \"\$1/build/out\"" \
        --customize-hook="copy-in \"$src\" \"$(dirname "$inside")\"" \
        --customize-hook="copy-in scripts/lib/build-in-root.sh /build" \
        --customize-hook="chroot \"\$1\" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
            sh -c 'sh /build/build-in-root.sh \"$inside\" $(nproc) $*; echo \$? >/build/out/status'" \
        --customize-hook="sync-out /build/out \"$out\"" \
        "$release" /dev/null "$(clean_root_mirror)"
    # The build's own status, kept apart so that its logs come out when it fails.
    [ "$(cat "$out/status")" = 0 ]
}
