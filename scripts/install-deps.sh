#!/usr/bin/env bash
# Installs the Debian packages that one of the project's commands needs, and
# nothing already there, on Debian 12 (bookworm) or 13 (trixie) alike: every
# name below is the release's own default, never a numbered version.
#
#   install-deps.sh run       building and running the calculator
#   install-deps.sh package   that, and making and checking the Debian package
#   install-deps.sh test      that, and every test, benchmark and fuzzer, with
#                             the locales the tests switch between
#
# As root it installs straight away; as another user through sudo; without
# sudo it says what to install and stops.
set -euo pipefail

profile=${1:-run}
run=(build-essential cmake qt6-base-dev libxcb1-dev fonts-liberation qt6-translations-l10n)
# debian/'s Build-Depends for a build here (package.sh --host), and mmdebstrap
# for the fresh roots that the package is built and tried in, diffoscope for
# the reproducibility check
package=(dpkg-dev debhelper lintian debootstrap mmdebstrap diffoscope-minimal libgtest-dev libmpfr-dev qt6-base-private-dev locales-all dbus-daemon)
test=(
    libgtest-dev libgmock-dev libbenchmark-dev locales qt6-base-private-dev
    # the end-to-end tests: real X and Wayland servers, a window manager, real key presses
    xvfb xauth openbox xdotool xclip x11-utils x11-xserver-utils x11-xkb-utils imagemagick
    fonts-urw-base35 fonts-dejavu-core
    sway wtype xwayland
    # two monitors on real X11
    xserver-xorg-core xserver-xorg-video-dummy
    desktop-file-utils appstream appstream-compose man-db librsvg2-common librsvg2-bin python3-gi gir1.2-glib-2.0
    # the end-to-end tests under pytest, reading the window as a screen reader does
    python3-pytest python3-pyatspi python3-xlib at-spi2-core dbus-daemon dbus-bin
    # dbus-launch, which libdbus asks for the session bus where none is named
    dbus-x11
    # a stopped input method, and a tiling window manager with a hidden workspace
    ibus i3-wm
    # the styles and platform themes a Debian desktop gives a Qt program
    adwaita-qt6 qt6-gtk-platformtheme qt6ct
    # benchmarks, the accuracy report, the conversion oracle and the fuzzers
    libmpfr-dev libx11-dev python3 clang libclang-rt-dev valgrind
)
case $profile in
    run) wanted=("${run[@]}") ;;
    package) wanted=("${run[@]}" "${package[@]}") ;;
    test) wanted=("${run[@]}" "${package[@]}" "${test[@]}") ;;
    *)
        echo "usage: install-deps.sh run|package|test" >&2
        exit 2
        ;;
esac

missing=()
for name in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$name")
done
locales=()
if [ "$profile" = test ]; then
    for locale in en_US.UTF-8 hu_HU.UTF-8 de_DE.UTF-8; do
        locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}" || locales+=("$locale")
    done
fi
[ ${#missing[@]} -eq 0 ] && [ ${#locales[@]} -eq 0 ] && exit 0

# env carries DEBIAN_FRONTEND past sudo, which resets the environment.
as_root=(env DEBIAN_FRONTEND=noninteractive)
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        needs="${missing[*]}${locales:+ ${locales[*]}}"
        echo "Setting up needs root to install ${needs# }: run 'bash $0 $profile' as root, or install sudo, then try again." >&2
        exit 1
    fi
    as_root=(sudo env DEBIAN_FRONTEND=noninteractive)
fi

if [ ${#missing[@]} -gt 0 ]; then
    "${as_root[@]}" apt-get update -q >/dev/null
    echo "Installing ${#missing[@]} packages for '$profile', with what they need:"
    echo "    ${missing[*]}"
    "${as_root[@]}" apt-get install --no-install-recommends --assume-no "${missing[@]}" 2>/dev/null |
        grep -E 'newly installed|^Need to get|^After this operation' | sed 's/^/    /' || true
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ ${#locales[@]} -gt 0 ]; then
    for locale in "${locales[@]}"; do
        "${as_root[@]}" sed -i "s/^# *\(${locale} UTF-8\)/\1/" /etc/locale.gen
    done
    "${as_root[@]}" locale-gen >/dev/null
fi
