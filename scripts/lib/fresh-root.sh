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
# removes both when the script exits (remove_root: what runs inside ended, the
# mounts below detached, and nothing removed while one stays).
make_root_workspace() {  # make_root_workspace NAME
    work=$(mktemp -d "/tmp/$1.XXXXXX")
    root=$work/root
    trap 'remove_root "$work" "$root"' EXIT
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
# shared-memory and terminal folders, a /run of its own. The bind of /dev is a
# slave (bind_into_root): the shm and devpts mounted on it stay in the root and
# never reach the host's /dev/shm or /dev/pts, where the host's mounts are
# shared (systemd's default).
mount_root() {  # mount_root DIR
    mount -t proc proc "$1/proc"
    bind_into_root /dev "$1/dev"
    mount -t tmpfs -o mode=1777 shm "$1/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$1/dev/pts"
    mount -t tmpfs -o mode=755 run "$1/run"
}

# Binds a folder of the host into a root as a slave: what the host mounts
# there shows inside, and nothing mounted inside goes back out.
bind_into_root() {  # bind_into_root HOST_DIR ROOT_DIR
    mount --bind "$1" "$2"
    mount --make-rslave "$2"
}

# The mount points at DIR or below it, innermost first, from the mount table.
mounts_below() {  # mounts_below DIR
    local dir
    dir=$(realpath "$1")
    awk -v dir="$dir" '$5 == dir || index($5, dir "/") == 1 {print $5}' /proc/self/mountinfo | sort -r
}

# Ends every process whose root is DIR: TERM, then KILL for what is left
# after five seconds; a process that outlives both is named.
end_processes_in() {  # end_processes_in DIR
    local dir pids signal tries
    dir=$(realpath "$1")
    for signal in TERM KILL; do
        pids=$(processes_in "$dir")
        [ -n "$pids" ] || return 0
        # shellcheck disable=SC2086 # a list of process ids
        kill -s "$signal" $pids 2>/dev/null || true
        for ((tries = 0; tries < 50; tries++)); do
            [ -n "$(processes_in "$dir")" ] || return 0
            sleep 0.1
        done
    done
    echo "fresh-root: processes still running in $dir: $(processes_in "$dir")" >&2
}

# Every function here runs in an EXIT trap under set -euo pipefail too: no
# command may end with a status that is not meant as a failure.
processes_in() {  # processes_in DIR
    local proc
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/root" 2>/dev/null)" = "$1" ]; then
            echo "${proc#/proc/}"
        fi
    done | tr '\n' ' '
}

# Undoes mount_root and whatever else was mounted below DIR, innermost first,
# once what runs inside DIR has ended; a mount that will not go stays, for
# remove_root to name.
unmount_root() {  # unmount_root DIR
    local mounted
    [ -d "$1" ] || return 0
    end_processes_in "$1"
    while read -r mounted; do
        umount "$mounted" 2>/dev/null || true
    done < <(mounts_below "$1")
}

# Removes the scratch folder WORK that holds ROOT: ends what runs in the root,
# detaches every mount below WORK, then checks the mount table and removes
# nothing while a mount stays there, saying which; the removal never leaves
# WORK's own file system. rm --one-file-system does not stop at a bind of the
# same file system (a bound /dev on a root in /dev), so the check is the guard.
remove_root() {  # remove_root WORK ROOT
    local left
    [ -d "$1" ] || return 0
    unmount_root "$2"
    unmount_root "$1"
    left=$(mounts_below "$1" | tr '\n' ' ')
    if [ -n "$left" ]; then
        echo "fresh-root: $1 is not removed, as ${left% } is still mounted there (a process outside the root may hold it); unmount that, then remove $1." >&2
        return 1
    fi
    rm -rf --one-file-system "$1"
}
