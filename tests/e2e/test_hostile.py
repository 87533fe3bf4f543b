"""The program on a hostile desktop: pastes of any size, message boxes that
another client takes away, work areas no box fits in. Each ends in the
program working on, never in a crash, a hang or a wrong number."""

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
    # Beyond a million characters the paste is refused whole, without a message.
    app.session.clipboard.put(b"0" * 1_000_001)
    with app.session.watching_maps() as maps:
        app.press("ctrl+v")  # over loket's selected text
        app.wait(lambda: app.text_of(STROKE) == "65", "loket to keep its number")
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 1), "a refused paste brings no message"
    result_after_enter(app, "22.47")

    # Up to a million the box takes: 100,000 leading zeros before 65 compute.
    paste_into_stroke(app, b"70")
    app.press("Return")
    app.wait_result("21.49")
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    paste_into_stroke(app, b"0" * 100_000 + b"65")
    result_after_enter(app, "22.47")
    assert app.close() == 0


@pytest.mark.parametrize("how", ["unmap", "destroy"])
def test_box_taken_away_by_another_client(program, how):
    app = program().ready()
    session = app.session
    app.press("Return")  # the defaults, held from here on
    app.wait_result("22.47")
    app.type("x")  # over loket's selected text
    app.press("Return")
    box = app.message_box()
    if how == "unmap":
        session.unmap(box)
    else:
        session.destroy(box)
    # Today's behaviour: a box that another client unmaps (or destroys) is gone,
    # and the program ends it as if closed. BEHAVIOUR "unmapped box is gone":
    # flip the unmap case to "the box comes back" once message boxes return.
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
    assert app.copy("ctrl+a", "ctrl+c") == "21.49", f"after the {how}ed box, the window computes again"
    assert app.close() == 0


# The shell script this test replaces set its work areas with xprop on an
# Xvfb that reset (and dropped them) as xprop left: it ran without a work area.
# With the property really there, today's program shows no box at all.
NO_BOX_SHOWS = pytest.mark.xfail(
    strict=True, reason="BEHAVIOUR 'box in a work area no box fits in': today no box shows"
)


@pytest.mark.parametrize(
    "area",
    [
        pytest.param(None, id="none"),
        pytest.param((0, 0, 0, 0), id="empty", marks=NO_BOX_SHOWS),
        pytest.param((2000, 0, 100, 100), id="off-screen", marks=NO_BOX_SHOWS),
    ],
)
def test_work_area_no_box_fits_in(program, x_server, area):
    # Under no window manager, which would set its own.
    session = x_server(wm=None)
    if area is not None:
        session.set_root_cardinals("_NET_WORKAREA", area)
    app = program(session=session).ready()
    app.press("Return")  # the defaults
    app.wait_result("22.47")
    app.type("x")
    app.press("Return")
    box = app.session.geometry(app.message_box(timeout=5 if area else 30))
    assert box.width >= 200 and box.height >= 60, "the box wide enough to read"
    assert box.x >= 0 and box.y >= 0 and box.x + box.width <= 1024 and box.y + box.height <= 768, "on the screen"
    with session.watching_maps() as maps:
        app.press("Return", "Return", "Return")  # closes the box; the others reach the window
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 2), "no box nests in another"
