"""Work areas no message box fits in (empty, off the screen, a few pixels):
the box shows all the same, large enough to read and wholly on the screen,
under openbox and with no window manager."""

import pytest
from Xlib import Xatom

from waiting import wait_until

SCREEN = (1024, 768)
AREAS = [(0, 0, 0, 0), (2000, 0, 100, 100), (30000, 30000, 5, 5), (0, 0, 5, 5)]
SHOWS_WITHIN = 0.5  # seconds after Enter

def work_area(session):
    return tuple(session.prop(session.root.id, "_NET_WORKAREA", Xatom.CARDINAL) or ())


def set_work_area(session, area):
    """Sets _NET_WORKAREA on the root. openbox writes its own as it starts: ours goes after it.
    The session's connection stays open, so the server keeps the property (no reset)."""
    if session.wm is not None:
        wait_until(lambda: work_area(session), 30, "openbox to set its work area")
    session.set_root_cardinals("_NET_WORKAREA", area)


def wholly_on_the_screen(geometry):
    left, top = geometry.x - geometry.frame_left, geometry.y - geometry.frame_top
    right = geometry.x + geometry.width + geometry.frame_right
    bottom = geometry.y + geometry.height + geometry.frame_bottom
    return left >= 0 and top >= 0 and right <= SCREEN[0] and bottom <= SCREEN[1]


@pytest.mark.parametrize("when", ["while-it-runs", "before-the-start"])
@pytest.mark.parametrize("area", AREAS, ids=lambda area: ",".join(map(str, area)))
@pytest.mark.parametrize("wm", ["openbox", None], ids=["openbox", "no-wm"])
def test_box_in_a_work_area_no_box_fits_in(program, x_server, wm, area, when):
    session = x_server(wm=wm)
    if when == "before-the-start":
        set_work_area(session, area)
    app = program(session=session).ready()
    if when == "before-the-start":
        # The window opens at its designed scale and size: such a work area
        # is no reason to bring a scale down.
        window = app.geometry(app.main_window)
        assert window.size == (364, 359), f"the window at its designed size: {window}"
        assert wholly_on_the_screen(window), f"the window wholly on the screen: {window}"
        assert not [line for line in app.stderr_lines() if "larger than its screen" in line]
    else:
        set_work_area(session, area)
    app.press("Return")  # the defaults
    app.wait_result("22.47")
    app.type("x")
    main = app.main_window
    app.press("Return")
    box = wait_until(
        lambda: next((w for w in app.windows() if w != main), None), SHOWS_WITHIN, "the message box to show"
    )
    app.message_box()  # it has the keyboard
    geometry = app.geometry(box)
    assert geometry.width >= 200 and geometry.height >= 60, f"the box large enough to read: {geometry}"
    assert wholly_on_the_screen(geometry), f"the box wholly on the screen: {geometry}"
    app.press("Return")
    app.wait_for_windows(1)
    assert work_area(session)[:4] == area, "the work area stayed set all along"
