"""The outside programs the end-to-end tests run, and the Debian packages that bring them."""

import os
import shutil

import pytest

PACKAGES = {
    "Xvfb": "xvfb",
    "Xorg": "xserver-xorg-core",
    "Xwayland": "xwayland",
    "openbox": "openbox",
    "xdotool": "xdotool",
    "xclip": "xclip",
    "import": "imagemagick",
    "identify": "imagemagick",
    "stream": "imagemagick",
    "setxkbmap": "x11-xkb-utils",
    "xrandr": "x11-xserver-utils",
    "xhost": "x11-xserver-utils",
    "localedef": "libc-bin",
    "locale": "libc-bin",
    "sway": "sway",
    "swaymsg": "sway",
    "wtype": "wtype",
    "setpriv": "util-linux",
    "dbus-daemon": "dbus-daemon",
    "dbus-send": "dbus-bin",
    "dbus-launch": "dbus-x11",
    "xrdb": "x11-xserver-utils",
    "ibus-daemon": "ibus",
    "i3": "i3-wm",
    "i3-msg": "i3-wm",
}

XORG_DUMMY_DRIVER = "/usr/lib/xorg/modules/drivers/dummy_drv.so"


def require(*tools):
    """Fails the test at once, naming the package, when a tool is not installed."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        packages = sorted({PACKAGES[tool] for tool in missing})
        pytest.fail(
            f"{', '.join(missing)} not found: install the Debian package(s) {', '.join(packages)}",
            pytrace=False,
        )


def require_xorg_dummy():
    require("Xorg", "xrandr")
    if not os.path.exists(XORG_DUMMY_DRIVER):
        pytest.fail(
            f"{XORG_DUMMY_DRIVER} not found: install the Debian package xserver-xorg-video-dummy",
            pytrace=False,
        )
