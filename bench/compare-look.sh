#!/usr/bin/env bash
# Compares the window of two builds pixel by pixel, in the default look, under
# C.UTF-8 and hu_HU.UTF-8: Xvfb 1024x768x24 at 96 dpi with openbox, an
# environment of nothing but the display, the home folder and the locale.
# The text cursor blinks in the focused box, so each build is shot eight times
# over two blink periods: the builds agree when every shot of one equals a shot
# of the other (ImageMagick's compare -metric AE is 0), both ways.
#
#   compare-look.sh BASELINE CANDIDATE [WORK]
#
# Prints one line per locale and exits with 1 if any differs; the shots stay
# in WORK (a fresh folder by default). A FONTCONFIG_FILE set is passed on, to
# compare the builds with fewer fonts installed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/x-session.sh

[ $# -ge 2 ] || {
    echo "usage: compare-look.sh BASELINE CANDIDATE [WORK]" >&2
    exit 2
}
baseline=$(realpath "$1")
candidate=$(realpath "$2")
work=${3:-$(mktemp -d)}
mkdir -p "$work"
app=""
trap stop_program_and_x_session EXIT

shoot() {  # shoot PROGRAM LOCALE PREFIX
    start_x_session "$work" 1024x768x24 openbox
    env -i PATH="$PATH" HOME="$HOME" DISPLAY="$DISPLAY" LC_ALL="$2" \
        ${FONTCONFIG_FILE:+FONTCONFIG_FILE="$FONTCONFIG_FILE"} "$1" >"$work/$3.log" 2>&1 &
    app=$!
    wait_for_count 1 program_windows || {
        echo "$3: the window did not open" >&2
        return 1
    }
    focus_main_window
    sleep 0.5  # the window manager's frame drawn, the focus settled
    for shot in 1 2 3 4 5 6 7 8; do
        import -window root -crop 420x440+40+40 +repage "$work/$3-$shot.png"
        sleep 0.25
    done
    kill "$app"
    wait "$app" 2>/dev/null || true
    app=""
    stop_x_session
}

# Whether every shot with the first prefix equals one with the second.
covered() {  # covered PREFIX PREFIX
    local shot other
    for shot in "$work/$1"-?.png; do
        local found=0
        for other in "$work/$2"-?.png; do
            if [ "$(compare -metric AE "$shot" "$other" null: 2>&1)" = 0 ]; then
                found=1
                break
            fi
        done
        [ $found = 1 ] || return 1
    done
}

verdict=0
for locale in C.UTF-8 hu_HU.UTF-8; do
    shoot "$baseline" "$locale" "baseline-$locale"
    shoot "$candidate" "$locale" "candidate-$locale"
    looks=$(for shot in "$work/baseline-$locale"-?.png; do md5sum <"$shot"; done | sort -u | wc -l)
    if covered "candidate-$locale" "baseline-$locale" && covered "baseline-$locale" "candidate-$locale"; then
        echo "$locale: the same pixels (AE 0; $looks distinct shots of the baseline, the cursor's blink)"
    else
        echo "$locale: DIFFERENT pixels; shots in $work"
        verdict=1
    fi
done
exit $verdict
