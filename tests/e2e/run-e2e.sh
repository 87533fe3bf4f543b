#!/usr/bin/env bash
# Drives the real program in a real X server with real key presses, as a person
# would: defaults then Enter, a bad input then Enter, in a point locale and in
# hu_HU, and reads the results back through the clipboard.
#
#   run-e2e.sh PROGRAM ARTIFACTS_DIR
#
# Screenshots of the window go to ARTIFACTS_DIR.
set -euo pipefail
# shellcheck source=checks.sh
source "$(dirname "$0")/checks.sh"
# Under the sanitizers, leaks are told with whole stacks, so that the
# suppressions can name what Qt itself never frees (tests/lsan.supp).
[ -n "${ASAN_OPTIONS:-}" ] && export ASAN_OPTIONS="$ASAN_OPTIONS:fast_unwind_on_malloc=0"
# shellcheck source=../support/x-session.sh
source "$(dirname "$0")/../support/x-session.sh"

program=$(realpath "$1")
artifacts=$2
desktop_entry=$(dirname "$0")/../../app/org.tenkaro.tenkaro13.desktop
mkdir -p "$artifacts"

work=$(mktemp -d)
cleanup() {
    stop_program_and_x_session
    rm -rf "$work"
}
trap cleanup EXIT

# A server of our own on a free display, with a window manager for frames and Alt+F4.
start_x_session "$work" 1024x768x24 openbox
unset WAYLAND_DISPLAY QT_QPA_PLATFORM


# 1 when a window's frame (its client area grown by _NET_FRAME_EXTENTS) has
# its centre within 2 pixels of the 1024×768 screen's; else that centre.
frame_centred() {  # WINDOW
    local extents
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')
    xwininfo -id "$1" | awk -v extents="$extents" '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2}
        END {
            split(extents, e, " ")  # left, right, top, bottom
            cx = x - e[1] + (w + e[1] + e[2]) / 2
            cy = y - e[3] + (h + e[3] + e[4]) / 2
            dx = cx - 512; dy = cy - 384
            print (dx * dx + dy * dy <= 4) ? 1 : cx "," cy
        }'
}

copy() { clipboard_after xdotool key --clearmodifiers ctrl+c; }  # Ctrl+C in the focused control

start() {  # start LOCALE
    LC_ALL=$1 "$program" >"$work/app.log" 2>&1 &
    app=$!
    wait_for_count 1 program_windows || { echo "FAIL!  : the window did not open"; exit 1; }
    xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
    sleep 0.5
}

stop_with_alt_f4() {
    xdotool key --clearmodifiers alt+F4
    local code=0
    wait "$app" || code=$?
    app=""
    cp "$work/app.log" "$artifacts/program-$1.log"
    check "$1: Alt+F4 ends the program with exit code 0" 0 "$code"
}

run_case() {  # run_case LOCALE SEPARATOR
    local locale=$1 sep=$2
    start "$locale"

    local geometry
    geometry=$(xwininfo -id "$(main_window)" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    check "$locale: client area" "364x359" "$geometry"
    # Docks tie the window to its launcher by this class.
    check "$locale: the window's class is the desktop entry's StartupWMClass" \
        "$(sed -n 's/^StartupWMClass=//p' "$desktop_entry")" \
        "$(xprop -id "$(main_window)" WM_CLASS | sed 's/.*", "//; s/"$//')"
    check "$locale: the window carries the 32 x 32 icon" 1 \
        "$(xprop -id "$(main_window)" _NET_WM_ICON | grep -c 'Icon (32 x 32)')"
    import -window root -crop 420x440+40+40 "$artifacts/window-$locale.png"

    # Focus starts in loket with its text selected: typing replaces it.
    xdotool key Return
    sleep 0.3
    import -window root -crop 366x384+50+50 "$artifacts/result-$locale.png"  # the framed window
    xdotool key Tab Tab Tab  # to szog, selecting its text
    check "$locale: defaults then Enter" "22${sep}47" "$(copy)"

    xdotool key Tab Tab  # Button1, then round to loket
    xdotool type --delay 20 "70"
    xdotool key Tab Tab
    xdotool type --delay 20 "3x"
    xdotool key Return
    if wait_for_count 2 program_windows; then
        import -window root "$artifacts/message-$locale.png"
        # Centred once the window manager has framed the box and made it active.
        local centred
        for _ in $(seq 40); do
            centred=$(frame_centred "$(message_box)")
            [ "$centred" == 1 ] && break
            sleep 0.05
        done
        check "$locale: the message box's frame is centred on the screen" 1 "$centred"
        local box
        box=$(copy)
        check "$locale: the message box names the fault" 1 \
            "$(grep -c 'Csak számot adj meg!  Elképzelhető az is, hogy a tizedes pontokat tizedes vesszőkre kellene átírni vagy fordítva.' <<<"$box")"
        xdotool key Return
        wait_for_count 1 program_windows || true
    else
        check "$locale: a bad input shows the message" "2 windows" "$(program_windows) windows"
    fi
    xdotool key Tab  # tav to szog
    check "$locale: after the message, stroke 70 with the held distance" "21${sep}49" "$(copy)"

    # A million digits pasted in: no number the extended range holds.
    head -c 1000000 /dev/zero | tr '\0' '9' | xclip -selection clipboard
    paste_into_loket_and_read "$locale: a million digits" "21${sep}49"

    stop_with_alt_f4 "$locale"
    check "$locale: with the font installed, no word about it" 0 \
        "$(grep -c 'drawn for the font' "$artifacts/program-$locale.log")"
}

# From szog, pastes the clipboard over loket's text, presses Enter, closes the
# message that must come, and checks szog again.
paste_into_loket_and_read() {  # NAME EXPECTED
    xdotool key Tab Tab  # Button1, then loket with its text selected
    xdotool key --clearmodifiers ctrl+v
    sleep 0.3
    xdotool key Return
    if wait_for_count 2 program_windows; then
        xdotool key Return
        wait_for_count 1 program_windows || true
        xdotool key Tab Tab Tab
        check "$1 gives the message, then the angle of the held stroke" "$2" "$(copy)"
    else
        check "$1 gives the message" "2 windows" "$(program_windows) windows"
        xdotool key Tab Tab Tab
    fi
}

# Texts nobody types, through the clipboard: control characters, digits of
# other scripts, letters, bytes that are no UTF-8 and an encoded surrogate.
hostile_pastes() {
    start C.UTF-8
    xdotool key Return  # the defaults, held from here on
    xdotool key Tab Tab Tab  # to szog
    local name
    for name in control arabic-indic fullwidth letters invalid-utf8 surrogate; do
        case $name in
            control) printf '6\0015\033' ;;
            arabic-indic) printf '\331\246\331\245' ;;
            fullwidth) printf '\357\274\226\357\274\225' ;;
            letters) printf 'hatvan\303\266t' ;;
            invalid-utf8) printf '\377\37665' ;;
            surrogate) printf '\355\240\20065' ;;
        esac | xclip -selection clipboard -target UTF8_STRING
        paste_into_loket_and_read "pasted $name" "22.47"
    done
    # Still answering: a new stroke gives its angle.
    printf '70' | xclip -selection clipboard
    xdotool key Tab Tab
    xdotool key --clearmodifiers ctrl+v
    xdotool key Return
    sleep 0.3
    xdotool key Tab Tab Tab
    check "after the hostile pastes, stroke 70 gives its angle" "21.49" "$(copy)"
    stop_with_alt_f4 "hostile pastes"
}

# A spreadsheet cell comes with its line end; a box keeps the first line.
line_end_pastes() {
    start C.UTF-8
    printf '70\r\n' | xclip -selection clipboard
    xdotool key --clearmodifiers ctrl+v  # over loket's selected text
    xdotool key Return
    sleep 0.3
    check "a pasted cell with its line end: no message" 1 "$(program_windows)"
    xdotool key Tab Tab Tab
    check "a pasted cell with its line end gives its angle" "21.49" "$(copy)"

    # The X11 selection, by the middle button, into an emptied loket.
    xdotool key Tab Tab BackSpace
    printf '65\n' | xclip -selection primary
    local x y  # the client area's origin on the screen
    read -r x y < <(xwininfo -id "$(main_window)" |
        awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} END {print x, y}')
    xdotool mousemove $((x + 248)) $((y + 102)) click 2  # loket, 224,88 49×28
    xdotool key Return
    sleep 0.3
    check "a middle-click paste with its line end: no message" 1 "$(program_windows)"
    xdotool key Tab Tab Tab
    check "a middle-click paste with its line end gives its angle" "22.47" "$(copy)"
    stop_with_alt_f4 "line-end pastes"
}

# The keypad's decimal key on a US layout under hu_HU types the comma.
keypad_decimal() {
    setxkbmap us 2>/dev/null || true
    start hu_HU.UTF-8
    xdotool key 6 5 KP_Decimal 5  # over loket's selected text
    xdotool key --clearmodifiers ctrl+a
    check "hu_HU, US layout: the keypad's decimal key types the comma" "65,5" "$(copy)"
    stop_with_alt_f4 "keypad decimal"
}

# Without Liberation Sans or a stand-in for it, the program says once which
# font it needs and where it comes from, and runs on; with a stand-in
# (Nimbus Sans, which fontconfig names with its foundry) it says nothing.
fonts_at_hand() {  # fonts_at_hand NAME NOTICES FONT_FOLDER...
    local name=$1 notices=$2 folders=""
    shift 2
    for folder in "$@"; do folders+="<dir>$folder</dir>"; done
    cat >"$work/fonts.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>$folders<cachedir>$work/fontcache</cachedir></fontconfig>
EOF
    FONTCONFIG_FILE=$work/fonts.conf LC_ALL=C.UTF-8 "$program" >"$work/app.log" 2>&1 &
    app=$!
    wait_for_count 1 program_windows || true
    xdotool windowactivate --sync "$(main_window)" 2>/dev/null || true
    check "$name: the notice of the missing font, $notices times" "$notices" \
        "$(grep -c 'drawn for the font Liberation Sans, which is not installed; install the Debian package fonts-liberation' "$work/app.log" || true)"
    stop_with_alt_f4 "$name"
}

run_case C.UTF-8 .
run_case en_US.UTF-8 .
run_case hu_HU.UTF-8 ,
hostile_pastes
line_end_pastes
keypad_decimal
fonts_at_hand "without the font" 1 /usr/share/fonts/truetype/dejavu
fonts_at_hand "with Nimbus Sans in its place" 0 /usr/share/fonts/opentype/urw-base35 \
    /usr/share/fonts/truetype/dejavu

# No display at all: a plain sentence and exit code 1, not a crash.
code=0
message=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" 2>&1) || code=$?
check "no display: exit code" 1 "$code"
check "no display: says so" 1 "$(grep -c 'cannot open the window' <<<"$message")"

# A display that cannot be opened: one sentence of ours that names it.
code=0
message=$(DISPLAY=:59 "$program" 2>&1) || code=$?
check "unreachable display: exit code" 1 "$code"
check "unreachable display: one sentence that names it" \
    "Tenkaro-13: cannot open the window: the X display :59 cannot be reached." "$message"

# The X server going away under the running program: it ends with exit code 1
# and Qt's own sentence, not a crash.
stop_x_session
start_x_session "$work" 640x480x24 none
"$program" >"$work/doomed.log" 2>&1 &
app=$!
wait_for_count 1 program_windows || true
stop_x_session
code=0
wait "$app" || code=$?
app=""
check "the display going away: exit code 1" 1 "$code"

summary
