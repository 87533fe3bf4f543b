#!/usr/bin/env bash
# Installs the program into a scratch folder and checks that each file lands
# where a Linux desktop and a packager look for it: the desktop entry and the
# AppStream metadata validate, a software centre's compose step takes the
# component with its icons, the icons are sharp at every size, the desktop's
# search finds the program in Hungarian and English, and the files that only
# the Debian package carries stay out of a plain install.
#
#   check-desktop-files.sh BUILD_DIR
set -euo pipefail

build=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
root=$stage/root
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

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
share=$root/usr/share
icons=$share/icons/hicolor
# Debian's own Python, which python3-gi serves, whatever else is on PATH.
python=/usr/bin/python3

# Exit status 0 and nothing to say, but for the one tag that each release
# reads and the other does not know: AppStream 1.0's <developer> is unknown
# to 0.16, and 0.16's <developer_name> is deprecated in 1.0.
validates_without_warning() {  # validates_without_warning METAINFO
    local status=0
    appstreamcli validate --no-net --pedantic --no-color "$1" >"$stage/validate" 2>&1 || status=$?
    cat "$stage/validate"
    [ "$status" -eq 0 ] && ! grep -E '^[IWE]:' "$stage/validate" |
        grep -Ev '^I: [^ ]+ (unknown-tag developer|developer-name-tag-deprecated)$'
}

picture_size() { identify -format '%wx%h' "$1"; }

is_size() {  # is_size FILE SIZE
    local size
    size=$(picture_size "$1")
    echo "$1: $size"
    [ "$size" = "$2x$2" ]
}

# Same pixels, transparency included; compare prints how many differ.
same_pixels() {  # same_pixels A B
    local differing
    differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
    echo "pixels differing: $differing"
    [ "$differing" = 0 ]
}

# Whole multiples of the design's picture, each pixel a square: no blur.
is_enlarged_design() {  # is_enlarged_design FACTOR
    local size=$((32 * $1))
    convert "$icons/32x32/apps/$id.png" -sample "$size"x"$size" "$stage/expected.png"
    same_pixels "$stage/expected.png" "$icons/${size}x$size/apps/$id.png"
}

svg_draws_design() {  # svg_draws_design SIZE
    rsvg-convert -w "$1" -h "$1" "$icons/scalable/apps/$id.svg" -o "$stage/svg.png"
    convert "$icons/32x32/apps/$id.png" -sample "$1"x"$1" "$stage/expected.png"
    same_pixels "$stage/expected.png" "$stage/svg.png"
}

icons_match_their_drawing() {
    mkdir -p "$stage/drawn"
    "$python" "$source_dir/tools/make-icon.py" "$stage/drawn"
    local file
    for file in "$stage"/drawn/*; do
        cmp "$file" "$source_dir/app/$(basename "$file")"
    done
}

composes() {
    appstreamcli compose --no-net --no-color --origin=tenkaro-13 \
        --result-root="$stage/catalog" "$root"
}

catalog_lists_component() {
    zcat "$stage/catalog/usr/share/swcatalog/xml/tenkaro-13.xml.gz" | grep "<id>$id</id>"
}

cached_icon() { echo "$stage/catalog/usr/share/swcatalog/icons/tenkaro-13/$1/$id.png"; }

# What GNOME's search (Gio.DesktopAppInfo.search) finds under a locale, the
# installed entry the only one it knows of. Lists the words it misses.
search_finds() {  # search_finds LOCALE WORD...
    local locale=$1
    shift
    env -i PATH=/usr/bin:/bin HOME="$stage" XDG_DATA_HOME="$stage/no-data" \
        XDG_DATA_DIRS="$share" LANGUAGE="${locale%%.*}" LC_ALL="$locale" \
        "$python" - "$@" <<'EOF'
import sys
import gi
gi.require_version("Gio", "2.0")
from gi.repository import Gio

missed = [word for word in sys.argv[1:]
          if not any("org.tenkaro.tenkaro13.desktop" in group
                     for group in Gio.DesktopAppInfo.search(word))]
print("missed:", *missed)
sys.exit(1 if missed else 0)
EOF
}

search_misses() {  # search_misses LOCALE WORD
    ! search_finds "$@"
}

check "program in bin" test -x "$root/usr/bin/Tenkaro-13"
check "desktop entry" test -f "$share/applications/$id.desktop"
check "metainfo" test -f "$share/metainfo/$id.metainfo.xml"
check "man page, compressed" test -f "$share/man/man1/Tenkaro-13.1.gz"
check "copyright" test -f "$share/doc/tenkaro-13/copyright"
check "desktop-file-validate" desktop-file-validate "$share/applications/$id.desktop"
check "appstreamcli validate, no warning" validates_without_warning "$share/metainfo/$id.metainfo.xml"
check "man page renders cleanly" bash -c \
    "man --warnings -l '$share/man/man1/Tenkaro-13.1.gz' 2>&1 >/dev/null | (! grep .)"

for size in 16 32 64 128 256; do
    check "icon ${size} x $size in hicolor" is_size "$icons/${size}x$size/apps/$id.png" "$size"
done
for factor in 2 4 8; do
    check "icon $((32 * factor)) px: the 32 px picture, each pixel $factor x $factor" \
        is_enlarged_design "$factor"
done
for size in 32 256; do
    check "scalable icon drawn at $size px: the 32 px picture, sharp" svg_draws_design "$size"
done
check "icons in app/ are what tools/make-icon.py draws" icons_match_their_drawing

check "appstreamcli compose, no error" composes
check "compose lists the component" catalog_lists_component
for size in 64 128; do
    check "compose caches the sharp $size px icon" \
        same_pixels "$(cached_icon "${size}x$size")" "$icons/${size}x$size/apps/$id.png"
done

check "search under hu_HU finds the Hungarian keywords" search_finds hu_HU.UTF-8 \
    számológép kalkulátor szög főtengely hajtókar löket dugattyú motor
check "search under en_US finds the English keywords" search_finds en_US.UTF-8 \
    calculator angle crank piston
for locale in hu_HU.UTF-8 en_US.UTF-8; do
    check "search under ${locale%%.*} passes over a word the entry lacks" \
        search_misses "$locale" spreadsheet
done

# The Debian changelog belongs to the package alone (dh_installchangelogs puts
# it there from debian/; lintian checks it there).
check "no Debian-only files in a plain install" bash -c \
    "! find '$root' -path '*/lintian/*' -o -name 'changelog*' | grep ."

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
