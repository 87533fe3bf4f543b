"""No message box lost and no main window gone silently: window managers
replaced or killed under an open box, a box minimised, the main window
unmapped or destroyed by another client."""

import os
import signal

import pytest
from Xlib import X, Xatom
from Xlib.protocol import event as xevent

from test_hostile import BACK_WITHIN, viewable, wait_for_a_box
from test_pastes import NO_BOX_FOR
from waiting import wait_until

WMS = pytest.mark.parametrize("wm", ["openbox", None], ids=["openbox", "no-wm"])
DESTROYED = "Tenkaro-13: the window was destroyed by another program."
# Qt's word on a run without XDG_RUNTIME_DIR, which the test's environment leaves unset.
RUNTIME_DIR_NOTICE = "QStandardPaths: XDG_RUNTIME_DIR not set"
REPLACEMENTS = 12
HANDOVER_WITHIN = 5  # seconds for openbox to leave on its replacement's word
FRAMED_WITHIN = 10  # seconds for a new window manager to frame the box again


def supporting_check(session):
    value = session.prop(session.root.id, "_NET_SUPPORTING_WM_CHECK", Xatom.WINDOW)
    return value[0] if value else None


def replace_openbox(session):
    """openbox --replace, as a user switching window managers runs it; waits for the handover."""
    old, old_check = session.wm, supporting_check(session)
    with open(os.path.join(session.work_dir, "openbox.log"), "ab") as log:
        new = session.spawn("openbox", "--replace", "--sm-disable", stdout=log, stderr=log)
    try:
        wait_until(lambda: old.poll() is not None, HANDOVER_WITHIN, "the old openbox to hand over and leave")
    except AssertionError:
        # openbox now and then misses its replacement's SelectionClear (about
        # one handover in ten on Xvfb, with no program running at all): ended
        # by a kill then, still a handover the box must outlive.
        old.kill()
        old.wait(30)

    def managing():
        if new.poll() is not None:
            raise AssertionError("the new openbox ended")
        redirected = session.root.get_attributes().all_event_masks & X.SubstructureRedirectMask
        return redirected and supporting_check(session) not in (None, old_check)

    wait_until(managing, 30, "the new openbox to manage the screen")
    session.wm = new


def close_the_box(app, box, click=False):
    """Gives the box the keyboard, by the window manager or a click on it, and closes it by Enter."""
    if click:
        # A window manager that is still taking the box in has not yet
        # grabbed the buttons by which a click gives it the keyboard.
        app.session.wm_caught_up()
        geometry = app.geometry(box)
        app.session.click(geometry.x + 20, geometry.y + 10)
    else:
        app.session.activate(box)
    app.message_box()
    app.press("Return")
    app.wait_for_windows(1)


def test_box_outlives_window_managers_replaced(program, desktop):
    app = program(session=desktop).ready()
    box = wait_for_a_box(app)
    lost = []
    for handover in range(REPLACEMENTS):
        replace_openbox(desktop)
        try:
            wait_until(lambda: viewable(desktop, box), FRAMED_WITHIN, "the box to show again")
        except AssertionError:
            lost.append(handover)
    assert lost == [], f"the box lost at handovers {lost}"
    # The last openbox may still be taking the windows into its frames, each
    # unmapped and mapped again on the way.
    wait_until(lambda: len(app.windows()) == 2, FRAMED_WITHIN, "the window and the box after the last handover")
    # Activated through _NET_ACTIVE_WINDOW after a handover, the box may not
    # get the X focus (openbox names it active); a click gives it.
    close_the_box(app, box, click=True)


@pytest.mark.parametrize("how", [signal.SIGTERM, signal.SIGKILL], ids=["terminated", "killed"])
def test_box_outlives_its_window_manager(program, desktop, how):
    app = program(session=desktop).ready()
    box = wait_for_a_box(app)
    desktop.wm.send_signal(how)
    desktop.wm.wait(30)
    desktop.wm = None  # from here on the test gives the keyboard itself
    wait_until(lambda: viewable(desktop, box), BACK_WITHIN, "the box to show with no window manager")
    assert len(app.windows()) == 2
    close_the_box(app, box)


def test_minimised_box_is_left_alone(program, desktop):
    app = program(session=desktop).ready()
    box = wait_for_a_box(app)
    with desktop.watching_maps() as maps:
        desktop.xdotool("windowminimize", str(box))
        wait_until(lambda: not viewable(desktop, box), 30, "openbox to minimise the box")
        assert maps.no_map_for(NO_BOX_FOR, lambda: viewable(desktop, box)), "the minimised box stays minimised"
    assert app.process.poll() is None, "the program runs on"
    close_the_box(app, box)  # activated, it shows again and takes Enter
    assert app.close() == 0


@WMS
def test_main_window_unmapped_by_another_client_comes_back(program, x_server, wm):
    app = program(session=x_server(wm=wm)).ready()
    main = app.main_window
    app.session.unmap(main)
    wait_until(lambda: viewable(app.session, main), BACK_WITHIN, "the main window to show again")
    app.ready()
    app.press("Return")
    app.wait_result("22.47")
    if wm is None:  # no Alt+F4 without a window manager: asked to close as a taskbar asks
        ask_to_close(app.session, main)
        assert app.exit_code() == 0
    else:
        assert app.close() == 0


def ask_to_close(session, wid):
    """WM_DELETE_WINDOW, the close that a window manager or a taskbar sends."""
    message = xevent.ClientMessage(
        window=session.window(wid),
        client_type=session.atom("WM_PROTOCOLS"),
        data=(32, [session.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
    )
    session.window(wid).send_event(message)
    session.connection.sync()


def said_besides_the_runtime_notice(app):
    return [line for line in app.stderr_lines() if not line.startswith(RUNTIME_DIR_NOTICE)]


@pytest.mark.parametrize("with_box", [False, True], ids=["alone", "with-a-box"])
@WMS
def test_main_window_destroyed_by_another_client_ends_the_program(program, x_server, wm, with_box):
    app = program(session=x_server(wm=wm)).ready()
    if with_box:
        wait_for_a_box(app)
    app.session.destroy(app.main_window)
    assert app.exit_code() == 1
    assert said_besides_the_runtime_notice(app) == [DESTROYED], "one sentence, no X error"
