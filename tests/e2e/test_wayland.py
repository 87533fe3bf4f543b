"""The program under a Wayland compositor, as on Debian 12's default desktop:
sway on its headless backend, with Xwayland, keys typed through Wayland's
virtual-keyboard protocol."""

from program import RESULT, STROKE


def test_window_answers_and_closes_under_sway(program, sway):
    app = program(session=sway)
    app.wait(lambda: len(sway.tree_windows()) == 1, "the window to appear in the compositor")
    assert [w.get("shell") for w in sway.tree_windows()] == ["xwayland"], "it goes through Xwayland"
    app.ready()

    app.press("Return")
    app.wait_result("22.47")
    app.press("Tab", "Tab", "Tab")  # to szog
    app.expect_focus(RESULT)
    assert app.copy() == "22.47", "Enter gives the angle"

    app.press("Tab", "Tab")  # Button1, loket
    app.expect_focus(STROKE)
    app.type("x")
    app.wait(lambda: app.text_of(STROKE) == "x", "x typed into loket")
    app.press("Return")
    app.wait(lambda: len(sway.tree_windows()) == 2, "a box that holds no number to bring the message box")
    app.message_box()
    app.press("Return")
    app.wait(lambda: len(sway.tree_windows()) == 1, "Enter to close the message box")

    sway.swaymsg("kill")  # the compositor asks the window to close
    assert app.exit_code() == 0, "closing the window ends the program with exit code 0"
