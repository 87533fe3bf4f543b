"""Message boxes on the monitor of the window they stand over, on real X11:
Xorg's dummy driver with one 1280×1024 screen split by RandR into two
monitors 640 pixels wide, under openbox; and boxes that stay on what is left
of the screen as it shrinks or loses a monitor. (Xvfb adds no monitors for
`xrandr --setmonitor`; Xorg does.)"""

import subprocess

import pytest

from program import STROKE
from test_hostile import wait_for_a_box


def split_into_two_monitors(session):
    monitors = subprocess.run(
        ["xrandr", "--listmonitors"], env=session.env(), capture_output=True, text=True, check=True, timeout=30
    ).stdout.splitlines()
    output = monitors[1].split()[-1]
    session.run("xrandr", "--setmonitor", "left", "640/169x1024/271+0+0", output, stdout=subprocess.DEVNULL)
    session.run("xrandr", "--setmonitor", "right", "640/169x1024/271+640+0", "none", stdout=subprocess.DEVNULL)
    listed = subprocess.run(
        ["xrandr", "--listmonitors"], env=session.env(), capture_output=True, text=True, check=True, timeout=30
    ).stdout.splitlines()
    return int(listed[0].split()[1])


def test_box_stands_in_the_middle_of_the_window_s_monitor(program, xorg_dummy):
    session = xorg_dummy(wm=None)
    assert split_into_two_monitors(session) == 2, "two monitors"
    session.start_openbox()
    app = program(session=session).ready()
    app.press("Return")  # the defaults, held from here on: a bad stroke then brings one box
    app.wait_result("22.47")
    main = app.main_window

    sizes = []
    for side, centre_x in (("left", 320), ("right", 960)):
        if side == "right":
            session.move(main, 700, 50)
            app.wait(lambda: app.geometry().x >= 640, "the window on the right monitor")
            session.activate(main)
        app.wait(app.is_active, "the window active")
        app.press("ctrl+a")
        app.wait(lambda: app.focused_name() == STROKE and app.selection(STROKE) == app.text_of(STROKE), "loket selected")
        app.type("x")
        app.press("Return")
        box = app.message_box()
        app.wait(
            lambda: app.geometry(box).frame_centre_within((centre_x, 512), 2),
            f"the box's frame within 2 px of the {side} monitor's middle",
        )
        geometry = app.geometry(box)
        assert geometry.width < 640, f"window on the {side} monitor: the box no wider than the monitor"
        sizes.append(geometry.size)
        app.press("Return")
        app.wait_for_windows(1)
    assert sizes[0] == sizes[1], "the box has the same size on either monitor"
    assert app.close() == 0


def wholly_within(geometry, width, height):
    """Whether the box and its frame lie within the rectangle 0,0 width×height."""
    left, top = geometry.x - geometry.frame_left, geometry.y - geometry.frame_top
    right = geometry.x + geometry.width + geometry.frame_right
    bottom = geometry.y + geometry.height + geometry.frame_bottom
    return left >= 0 and top >= 0 and right <= width and bottom <= height


def close_the_box(app, box):
    if app.session.wm is None:
        app.session.activate(box)
    app.message_box()
    app.press("Return")
    app.wait_for_windows(1)


@pytest.mark.parametrize("wm", ["openbox", None], ids=["openbox", "no-wm"])
def test_box_stays_on_a_screen_that_shrinks(program, xorg_dummy, wm):
    session = xorg_dummy(wm=wm)
    app = program(session=session).ready()
    box = wait_for_a_box(app)
    session.run("xrandr", "-s", "320x240")
    app.wait(lambda: wholly_within(app.geometry(box), 320, 240), "the box wholly on the 320×240 screen")
    close_the_box(app, box)


@pytest.mark.parametrize("wm", ["openbox", None], ids=["openbox", "no-wm"])
def test_box_moves_off_a_monitor_that_goes(program, xorg_dummy, wm):
    session = xorg_dummy(wm=None)
    assert split_into_two_monitors(session) == 2, "two monitors"
    if wm == "openbox":
        session.start_openbox()
    app = program(session=session).ready()
    main = app.main_window
    session.move(main, 700, 50)
    app.wait(lambda: app.geometry().x >= 640, "the window on the right monitor")
    session.activate(main)
    box = wait_for_a_box(app)
    app.wait(lambda: app.geometry(box).x >= 640, "the box on the right monitor")
    session.run("xrandr", "--delmonitor", "right", stdout=subprocess.DEVNULL)
    app.wait(lambda: wholly_within(app.geometry(box), 640, 1024), "the box wholly on the left monitor")
    close_the_box(app, box)
