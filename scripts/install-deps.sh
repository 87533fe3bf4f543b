#!/usr/bin/env bash
# Installs what building, running and testing the calculator need on Debian 12,
# and the locales the tests switch between. Installs nothing already there.
set -euo pipefail

packages=(
    build-essential cmake
    qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation
    locales
    # the end-to-end test: a real X server, a window manager, real key presses
    xvfb xauth openbox xdotool xclip x11-utils imagemagick
    desktop-file-utils appstream man-db
    # benchmarks, the accuracy report and the fuzzers
    libmpfr-dev libx11-dev python3 clang-14 libclang-rt-14-dev
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

for locale in en_US.UTF-8 hu_HU.UTF-8 de_DE.UTF-8; do
    if ! locale -a 2>/dev/null | grep -qix "${locale/UTF-8/utf8}"; then
        $sudo sed -i "s/^# *\(${locale} UTF-8\)/\1/" /etc/locale.gen
        generate=1
    fi
done
if [ -n "${generate:-}" ]; then $sudo locale-gen >/dev/null; fi
