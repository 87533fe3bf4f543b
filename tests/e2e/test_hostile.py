"""The program on a hostile desktop: pastes of any size, message boxes that
another client takes away. Each ends in the program working on, never in a
crash, a hang or a wrong number."""

import time

import pytest

from program import RESULT, STROKE
from test_pastes import NO_BOX_FOR, paste_into_stroke


def result_after_enter(app, expected):
    """Enter, then szog's text copied: it must read `expected`."""
    app.press("Return")
    app.wait_result(expected)
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    assert app.copy() == expected


def test_pastes_of_any_size(program):
    app = program().ready()
    # Beyond 5,000 characters the paste is refused whole, without a message.
    app.session.clipboard.put(b"0" * 5_001)
    with app.session.watching_maps() as maps:
        app.press("ctrl+v")  # over loket's selected text
        app.wait(lambda: app.text_of(STROKE) == "65", "loket to keep its number")
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 1), "a refused paste brings no message"
    result_after_enter(app, "22.47")

    # Up to 5,000 the box takes: 4,998 leading zeros before 65 compute.
    paste_into_stroke(app, b"70")
    app.press("Return")
    app.wait_result("21.49")
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    paste_into_stroke(app, b"0" * 4_998 + b"65")
    result_after_enter(app, "22.47")
    assert app.close() == 0


# How soon a window another client unmapped shows again.
BACK_WITHIN = 0.5


def wait_for_a_box(app):
    """The defaults computed and held, then a bad stroke: the message box."""
    app.press("Return")
    app.wait_result("22.47")
    app.type("x")  # over loket's selected text
    app.press("Return")
    return app.message_box()


def viewable(session, wid):
    """Whether the window is viewable (mapped, and its frame too)."""
    return wid in session.viewable_windows()


@pytest.mark.parametrize("wm", ["openbox", None], ids=["openbox", "no-wm"])
def test_box_unmapped_by_another_client_comes_back(program, x_server, wm):
    app = program(session=x_server(wm=wm)).ready()
    session = app.session
    box = wait_for_a_box(app)
    session.unmap(box)
    app.wait(lambda: viewable(session, box), "the unmapped box to show again", timeout=BACK_WITHIN)
    assert len(app.windows()) == 2, "the box back, no other"

    if wm is None:  # nobody gives it the keyboard back
        session.activate(box)
    app.message_box()
    app.press("Return")
    app.wait_for_windows(1)
    if wm is None:
        app.ready()
    app.expect_focus(STROKE)
    app.press("ctrl+a")
    app.type("70")
    app.press("Return")
    app.wait_result("21.49")


def test_box_destroyed_by_another_client_is_gone(program):
    app = program().ready()
    session = app.session
    session.destroy(wait_for_a_box(app))
    # The program ends the box as if closed.
    app.wait_for_windows(1)

    # The program ends the box once it has seen it go; until then the window
    # takes no keys. Then loket, the focus back in it, holds "x": Ctrl+A selects it.
    main = app.main_window
    last_try = [0.0]

    def takes_keys():
        if time.monotonic() - last_try[0] < 0.5:  # a key press per half second, not per poll
            return False
        last_try[0] = time.monotonic()
        if session.active_window() != main:
            session.activate(main)
            return False
        app.press("ctrl+a")
        return app.selection(STROKE) == "x"

    app.wait(takes_keys, "the window to take keys again")
    app.type("70")
    app.press("Return")
    app.wait_result("21.49")
    # Not through the focus that AT-SPI reports, and selected by Ctrl+A: under
    # the sanitizers the window that openbox focused while the box went can
    # stay inactive for Qt (its frame never ACTIVE, a Tab selecting nothing)
    # although the keys reach it.
    app.press("Tab", "Tab", "Tab")
    assert app.copy("ctrl+a", "ctrl+c") == "21.49", "after the destroyed box, the window computes again"
    assert app.close() == 0
