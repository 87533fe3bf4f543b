# shellcheck shell=bash
# Sourced by the scripts that try the project on a fresh machine: which Debian
# release this is, and a minimal root of a release (debootstrap minbase) with
# the mounts a desktop program and its tests expect. Needs root.

# The release this machine runs, by its code name: bookworm, trixie.
host_release() {
    (. /etc/os-release && echo "$VERSION_CODENAME")
}

# The supported release that this machine does not run.
other_release() {
    case $(host_release) in
        trixie) echo bookworm ;;
        *) echo trixie ;;
    esac
}

# A scratch folder that holds a root: sets work and root (work/root), and
# removes both, the root's mounts first, when the script exits.
make_root_workspace() {  # make_root_workspace NAME
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    root=$work/root
    trap 'unmount_root "$root"; rm -rf "$work"' EXIT
}

# Makes a minimal root of RELEASE in DIR, with the packages given
# (comma-separated) on top; its log in DIR.log.
make_root() {  # make_root RELEASE DIR [PACKAGES]
    local mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
    mkdir -p "$2"
    chmod 755 "$2"  # apt in the root downloads as its own user
    debootstrap --variant=minbase ${3:+--include="$3"} "$1" "$2" "$mirror" >"$2.log" 2>&1 ||
        { tail -n 20 "$2.log"; return 1; }
}

# What a running Debian has and a bare chroot lacks: /proc, /dev with its
# shared-memory and terminal folders, a /run of its own.
mount_root() {  # mount_root DIR
    mount -t proc proc "$1/proc"
    mount --bind /dev "$1/dev"
    mount -t tmpfs -o mode=1777 shm "$1/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$1/dev/pts"
    mount -t tmpfs -o mode=755 run "$1/run"
}

# Undoes mount_root and whatever else was mounted below DIR, innermost first.
unmount_root() {  # unmount_root DIR
    local mounted
    while read -r mounted; do
        umount -l "$mounted" 2>/dev/null || true
    done < <(awk -v root="$(realpath "$1")" 'index($2, root "/") == 1 {print $2}' /proc/mounts | sort -r)
}
