#!/usr/bin/env bash
# Installs the program into a scratch folder and checks that each file lands
# where a Linux desktop and a packager look for it, and that the desktop entry
# and the AppStream metadata validate.
#
#   check-desktop-files.sh BUILD_DIR
set -euo pipefail

build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" --prefix /usr >/dev/null

failures=0
passes=0
check() {  # check NAME COMMAND...
    local name=$1
    shift
    if "$@" >"$stage/out" 2>&1; then
        passes=$((passes + 1))
        echo "PASS   : $name"
    else
        failures=$((failures + 1))
        echo "FAIL!  : $name"
        sed 's/^/   /' "$stage/out"
    fi
}

id=org.tenkaro.tenkaro13
check "program in bin" test -x "$stage/usr/bin/Tenkaro-13"
check "desktop entry" test -f "$stage/usr/share/applications/$id.desktop"
check "metainfo" test -f "$stage/usr/share/metainfo/$id.metainfo.xml"
check "icon in hicolor" test -f "$stage/usr/share/icons/hicolor/32x32/apps/$id.png"
check "man page, compressed" test -f "$stage/usr/share/man/man1/Tenkaro-13.1.gz"
check "copyright" test -f "$stage/usr/share/doc/tenkaro-13/copyright"
check "Debian changelog, compressed" gzip -t "$stage/usr/share/doc/tenkaro-13/changelog.Debian.gz"
check "desktop-file-validate" desktop-file-validate "$stage/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net --pedantic \
    "$stage/usr/share/metainfo/$id.metainfo.xml"
check "man page renders cleanly" bash -c \
    "man --warnings -l '$stage/usr/share/man/man1/Tenkaro-13.1.gz' 2>&1 >/dev/null | (! grep .)"
check "icon is 32 x 32" bash -c \
    "[ \"\$(identify -format '%wx%h' '$stage/usr/share/icons/hicolor/32x32/apps/$id.png')\" = 32x32 ]"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
