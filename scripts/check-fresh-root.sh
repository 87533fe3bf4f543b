#!/usr/bin/env bash
# Proves that a fresh root's removal cannot reach the host (scripts/lib/
# fresh-root.sh): a root with the mounts that mount_root makes, a process
# started inside it, and its /dev held busy by a process outside it. The
# removal must end the process inside, add no mount to the host's table, keep
# the root with a sentence that names the busy mount, and leave the host's /dev
# as it was; once the hold goes, the same removal takes the root and every
# mount below it. Needs root; another user's run goes through sudo.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null ||
        { echo "check-fresh-root.sh needs root to mount: run it as root, or install sudo." >&2; exit 1; }
    exec sudo bash "$(realpath "$0")" "$@"
fi
cd "$(dirname "$0")/.."
source scripts/lib/fresh-root.sh

fail() { echo "check-fresh-root: $*" >&2; exit 1; }
# Waits up to five seconds for a condition.
wait_for() {  # wait_for COMMAND...
    local tries
    for ((tries = 0; tries < 50; tries++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
# The removal as the scripts run it: in the EXIT trap of a script under
# set -euo pipefail (make_root_workspace); what it says goes to standard output.
remove_on_exit() {
    bash -c 'set -euo pipefail; source scripts/lib/fresh-root.sh; trap "remove_root \"$1\" \"$2\"" EXIT' \
        remove_on_exit "$work" "$root" 2>&1 || true
}
host_mounts() { awk -v work="$work" 'index($5, work) != 1 {print $5}' /proc/self/mountinfo | sort; }

work=$(mktemp -d /tmp/tenkaro-fresh-root-check.XXXXXX)
root=$work/root
holder=""
inside=""
# If a check fails, the hold goes and the root with it, by the same removal.
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; remove_root "$work" "$root" || true' EXIT

# A root just big enough to run sleep in.
mkdir -p "$root"/{proc,dev,run,tmp,usr/bin}
cp /usr/bin/sleep "$root/usr/bin/"
ldd /usr/bin/sleep | grep -oE '/[^ ]+' | while read -r library; do
    mkdir -p "$root$(dirname "$library")"
    cp "$library" "$root$library"
done
dev_before=$(ls -A /dev)
mounts_before=$(host_mounts)

mount_root "$root"
[ "$(host_mounts)" = "$mounts_before" ] || fail "mounting the root changed the host's mount table"
echo "mounted: $(mounts_below "$root" | tr '\n' ' ')"
chroot "$root" /usr/bin/sleep 300 &
inside=$!
(cd "$root/dev" && exec sleep 300) &
holder=$!
held() { [ "$(readlink "/proc/$holder/cwd")" = "$(realpath "$root/dev")" ]; }
wait_for held || fail "the process outside never held $root/dev"

said=$(remove_on_exit)
[ -d "$work" ] || fail "the root was removed while $root/dev was held busy"
echo "removal refused: $said"
[[ $said == *"$(realpath "$root/dev")"* ]] || fail "the sentence does not name $root/dev"
[ -d "$root/usr/bin" ] || fail "the root's files went although a mount stayed"
ended() { ! kill -0 "$inside" 2>/dev/null; }
wait_for ended || fail "the process inside the root still runs"
[ "$(ls -A /dev)" = "$dev_before" ] || fail "the host's /dev changed"
[ -c /dev/null ] || fail "the host's /dev/null is gone"
[ "$(host_mounts)" = "$mounts_before" ] || fail "the host's mount table changed"

kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
said=$(remove_on_exit)
[ ! -e "$work" ] || fail "$work is still there once nothing held it: $said"
[ -z "$(mounts_below "$work" 2>/dev/null || true)" ] || fail "mounts stayed below $work"
[ "$(ls -A /dev)" = "$dev_before" ] || fail "the host's /dev changed"
echo "check-fresh-root: a busy /dev kept the root and was named, the process inside ended, the host's /dev and mounts intact"
