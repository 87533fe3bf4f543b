"""Texts nobody types, pasted in: the box refuses what holds no number and keeps the state."""


import pytest

import tools
from program import RESULT, STROKE

# Control characters, digits of other scripts, letters, bytes that are no
# UTF-8 and an encoded surrogate.
HOSTILE = {
    "control": b"6\x015\x1b",
    "arabic-indic": "٦٥".encode(),
    "fullwidth": "６５".encode(),
    "letters": "hatvanöt".encode(),
    "invalid-utf8": b"\xff\xfe65",
    "surrogate": b"\xed\xa0\x8065",
}
NO_BOX_FOR = 2  # seconds a box would have to show in


def paste_into_stroke(app, data, selection="clipboard", target=None):
    """From szog: onto the clipboard, round to loket (its text selected), Ctrl+V."""
    app.session.clipboard.put(data, selection, target)
    app.press("Tab", "Tab")  # Button1, then loket
    app.expect_focus(STROKE)
    app.press("ctrl+v")


@pytest.mark.parametrize("name", HOSTILE)
def test_hostile_paste_brings_the_message_and_keeps_the_state(program, name):
    app = program().ready()
    app.press("Return")  # the defaults, held from here on
    app.wait_result("22.47")
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)

    paste_into_stroke(app, HOSTILE[name], target="UTF8_STRING")
    app.press("Return")
    app.message_box()
    app.press("Return")
    app.wait_for_windows(1)
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    assert app.copy() == "22.47", f"pasted {name}: the angle of the held stroke"

    # Still answering: a new stroke gives its angle.
    paste_into_stroke(app, b"70")
    app.press("Return")
    app.wait_result("21.49")
    assert app.close() == 0


def test_pasted_line_ends_are_dropped(program):
    app = program().ready()
    session = app.session
    # A spreadsheet cell comes with its line end; a box keeps the first line.
    session.clipboard.put(b"70\r\n")
    with session.watching_maps() as maps:
        app.press("ctrl+v", "Return")  # over loket's selected text
        app.wait_result("21.49")
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 1), "a pasted cell with its line end: no message"
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    assert app.copy() == "21.49", "a pasted cell with its line end gives its angle"

    # The X11 selection, by the middle button, into an emptied loket.
    app.press("Tab", "Tab", "BackSpace")
    app.expect_focus(STROKE)
    app.wait(lambda: app.text_of(STROKE) == "", "loket emptied")
    session.clipboard.put(b"65\n", "primary")
    client = app.geometry()
    with session.watching_maps() as maps:
        session.click(client.x + 248, client.y + 102, button=2)  # loket, 224,88 49×28
        app.wait(lambda: app.text_of(STROKE) == "65", "the middle-click paste in loket")
        app.press("Return")
        app.wait_result("22.47")
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 1), "a middle-click paste with its line end: no message"
    app.press("Tab", "Tab", "Tab")
    app.expect_focus(RESULT)
    assert app.copy() == "22.47", "a middle-click paste with its line end gives its angle"
    assert app.close() == 0


def test_keypad_decimal_types_the_comma_on_a_us_layout(program, desktop):
    tools.require("setxkbmap")
    desktop.run("setxkbmap", "us")
    app = program(session=desktop, locale="hu_HU.UTF-8").ready()
    app.press("6", "5", "KP_Decimal", "5")  # over loket's selected text
    app.press("ctrl+a")
    assert app.copy() == "65,5"
    assert app.close() == 0


FONTS_CONF = """<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>{dirs}<cachedir>{cache}</cachedir></fontconfig>
"""
NOTICE = (
    "drawn for the font Liberation Sans, which is not installed; install the Debian package fonts-liberation"
)


@pytest.mark.parametrize(
    "folders,notices",
    [
        pytest.param(["/usr/share/fonts/truetype/dejavu"], 1, id="without-the-font"),
        pytest.param(
            ["/usr/share/fonts/opentype/urw-base35", "/usr/share/fonts/truetype/dejavu"], 0, id="nimbus-sans-in-its-place"
        ),
    ],
)
def test_missing_font_is_told_once(program, tmp_path, folders, notices):
    """Without Liberation Sans or a stand-in the program says once which font it needs, and runs on;
    with a stand-in (Nimbus Sans, which fontconfig names with its foundry) it says nothing."""
    config = tmp_path / "fonts.conf"
    dirs = "".join(f"<dir>{folder}</dir>" for folder in folders)
    config.write_text(FONTS_CONF.format(dirs=dirs, cache=tmp_path / "fontcache"))
    app = program(env={"FONTCONFIG_FILE": str(config)}).ready()
    assert app.close() == 0
    assert sum(NOTICE in line for line in app.stderr_lines()) == notices
