"""The window in a point locale and a comma locale: its look, its answer, its message."""

import os
import re

import pytest

from program import RESULT, STROKE

LOCALES = [("C.UTF-8", "."), ("en_US.UTF-8", "."), ("hu_HU.UTF-8", ",")]
DESKTOP_ENTRY = os.path.join(os.path.dirname(__file__), "..", "..", "app", "org.tenkaro.tenkaro13.desktop")
FAULT = (
    "Csak számot adj meg!  Elképzelhető az is, hogy a tizedes pontokat tizedes vesszőkre kellene"
    " átírni vagy fordítva."
)
SCREEN_CENTRE = (512, 384)
ICON_SIZES = [(size, size) for size in (16, 32, 64, 128, 256)]


def startup_wm_class():
    with open(DESKTOP_ENTRY, encoding="utf-8") as entry:
        return re.search(r"^StartupWMClass=(.*)$", entry.read(), re.M).group(1)


@pytest.mark.parametrize("locale,sep", LOCALES)
def test_window_and_its_answer(program, artifacts, locale, sep):
    app = program(locale=locale).ready()
    main = app.main_window
    assert app.geometry().size == (364, 359), "client area"
    # Docks tie the window to its launcher by this class.
    assert app.session.wm_class(main)[-1] == startup_wm_class()
    # The icon is set after the first frame.
    app.wait(
        lambda: set(ICON_SIZES) <= set(app.session.icon_sizes(main)),
        f"the window's _NET_WM_ICON to carry {ICON_SIZES}",
    )
    app.screenshot(os.path.join(artifacts, f"window-{locale}.png"), "420x440+40+40")

    # Focus starts in loket with its text selected: typing replaces it.
    assert app.focused_name() == STROKE
    app.press("Return")
    app.wait_result(f"22{sep}47")
    app.screenshot(os.path.join(artifacts, f"result-{locale}.png"), "366x384+50+50")  # the framed window
    app.press("Tab", "Tab", "Tab")  # to szog, selecting its text
    app.expect_focus(RESULT)
    assert app.copy() == f"22{sep}47", "defaults then Enter, copied"

    assert app.close() == 0, "Alt+F4 ends the program with exit code 0"
    assert not [line for line in app.stderr_lines() if "drawn for the font" in line], "with the font installed, no word about it"


@pytest.mark.parametrize("locale,sep", LOCALES)
def test_message_then_held_state(program, artifacts, locale, sep):
    app = program(locale=locale).ready()
    app.press("Return")
    app.wait_result(f"22{sep}47")
    app.press("Tab", "Tab", "Tab", "Tab", "Tab")  # szog, Button1, round to loket
    app.expect_focus(STROKE)
    app.type("70")
    app.press("Tab", "Tab")
    app.type("3x")
    app.press("Return")
    box = app.message_box()
    # Centred once the window manager has framed the box.
    app.wait(lambda: app.geometry(box).frame_centre_within(SCREEN_CENTRE, 2), "the box's frame centred on the screen")
    app.screenshot(os.path.join(artifacts, f"message-{locale}.png"))
    assert FAULT in app.copy(), "the message box names the fault"
    app.press("Return")
    app.wait_for_windows(1)
    app.press("Tab")  # tav to szog
    app.expect_focus(RESULT)
    app.wait_result(f"21{sep}49")
    assert app.copy() == f"21{sep}49", "after the message, stroke 70 with the held distance"

    # As many digits as a box takes: no number the extended range holds.
    app.session.clipboard.put(b"9" * 5_000)
    app.press("Tab", "Tab")  # Button1, then loket with its text selected
    app.expect_focus(STROKE)
    app.press("ctrl+v", "Return")
    app.message_box()
    app.press("Return")
    app.wait_for_windows(1)
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    assert app.copy() == f"21{sep}49", "5,000 digits give the message, then the angle of the held stroke"
    assert app.close() == 0
