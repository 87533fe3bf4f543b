"""Settings that cannot hold on the program's desktop: scale factors that
cannot make a window or make one larger than its screen, decimal symbols the
number grammar reads, a standard error nobody reads. The program ignores them
or brings them down with a line of its own, or works on; never a crash or a
wrong number."""

import os
import re
import subprocess

import pytest

import tools
from test_hostile import result_after_enter

BAD_SCALES = [
    ("QT_SCALE_FACTOR", "0"),
    ("QT_SCALE_FACTOR", "-1"),
    ("QT_SCALE_FACTOR", "1000"),
    ("QT_SCALE_FACTOR", "nan"),
    ("QT_SCREEN_SCALE_FACTORS", "0;-5;1e9"),
]


@pytest.mark.parametrize("name,value", BAD_SCALES, ids=[f"{n}={v}" for n, v in BAD_SCALES])
def test_scale_factor_that_cannot_make_a_window_is_ignored(program, name, value):
    app = program(env={name: value}).ready()
    assert app.geometry().size == (364, 359), "the window as designed"
    assert app.close() == 0
    ignored = f"Tenkaro-13: ignoring {name}={value}: a scale factor is a number above 0 and at most 32."
    assert [line for line in app.stderr_lines() if line == ignored] == [ignored]


@pytest.mark.parametrize(
    "screen,factor,size",
    [
        pytest.param("1024x768x24", "1.5", (546, 538), id="1024x768-1.5"),
        pytest.param("1920x1080x24", "2", (728, 718), id="1920x1080-2"),
    ],
)
def test_sane_scale_factor_stays(program, x_server, screen, factor, size):
    app = program(session=x_server(screen), env={"QT_SCALE_FACTOR": factor}).ready()
    assert app.geometry().size == size, "the window in proportion"
    assert app.close() == 0
    assert not [line for line in app.stderr_lines() if line.startswith("Tenkaro-13:")]


def whole_frame_on(geometry, width, height):
    g = geometry
    return (
        g.frame_top > 0  # framed by the window manager
        and g.x - g.frame_left >= 0
        and g.y - g.frame_top >= 0
        and g.x + g.width + g.frame_right <= width
        and g.y + g.height + g.frame_bottom <= height
    )


# A scale that would make the window larger than its screen is brought down to
# one that fits, with one line naming the setting.
OVERSIZE_SCALES = [
    pytest.param({"QT_SCALE_FACTOR": "2"}, None, "QT_SCALE_FACTOR=2", id="QT_SCALE_FACTOR=2"),
    pytest.param({"QT_SCALE_FACTOR": "10"}, None, "QT_SCALE_FACTOR=10", id="QT_SCALE_FACTOR=10"),
    pytest.param({"QT_SCALE_FACTOR": "32"}, None, "QT_SCALE_FACTOR=32", id="QT_SCALE_FACTOR=32"),
    pytest.param({"QT_FONT_DPI": "1000"}, None, "QT_FONT_DPI=1000", id="QT_FONT_DPI=1000"),
    pytest.param({"QT_SCREEN_SCALE_FACTORS": "5"}, None, "QT_SCREEN_SCALE_FACTORS=5", id="QT_SCREEN_SCALE_FACTORS=5"),
    pytest.param({}, "1000", "the screen's 1000 dots per inch", id="Xft.dpi=1000"),
    pytest.param({}, "100000", "the screen's 100000 dots per inch", id="Xft.dpi=100000"),
]
SCALE_BROUGHT_DOWN = r"Tenkaro-13: {} makes the window larger than its screen \(scale .*\): using scale [0-9.]+\."


@pytest.mark.parametrize("env,xft_dpi,setting", OVERSIZE_SCALES)
def test_scale_too_large_for_the_screen_is_brought_down(program, desktop, env, xft_dpi, setting):
    if xft_dpi:
        tools.require("xrdb")
        desktop.run("xrdb", "-merge", input=f"Xft.dpi: {xft_dpi}\n".encode())
    app = program(env=env).ready()
    app.wait(lambda: whole_frame_on(app.geometry(), 1024, 768), "the whole window, frame included, on the screen")
    result_after_enter(app, "22.47")
    assert app.close() == 0
    said = [line for line in app.stderr_lines() if line.startswith("Tenkaro-13:")]
    assert len(said) == 1 and re.fullmatch(SCALE_BROUGHT_DOWN.format(re.escape(setting)), said[0]), said


LOCALE_CATEGORIES = (
    "LC_CTYPE LC_COLLATE LC_TIME LC_MONETARY LC_MESSAGES LC_PAPER LC_NAME"
    " LC_ADDRESS LC_TELEPHONE LC_MEASUREMENT LC_IDENTIFICATION"
).split()


@pytest.mark.parametrize("symbol", ["5", "e"])
def test_decimal_symbol_the_grammar_reads_falls_back_to_the_point(program, tmp_path, symbol):
    """en_US with only its decimal symbol changed, built here."""
    tools.require("localedef", "locale")
    source = tmp_path / f"decimal-{symbol}"
    copies = "".join(f'{category}\ncopy "en_US"\nEND {category}\n' for category in LOCALE_CATEGORIES)
    numeric = f'LC_NUMERIC\ndecimal_point "<U{ord(symbol):04X}>"\nthousands_sep ""\ngrouping -1\nEND LC_NUMERIC\n'
    source.write_text(copies + numeric)
    locales = tmp_path / "locales"
    locales.mkdir()
    name = f"xx_DECIMAL{symbol}.UTF-8"
    subprocess.run(
        ["localedef", "-i", str(source), "-f", "UTF-8", str(locales / name)], capture_output=True, timeout=60
    )
    built = subprocess.run(
        ["locale", "decimal_point"],
        env={"LOCPATH": str(locales), "LC_ALL": name, "PATH": "/usr/bin:/bin"},
        capture_output=True,
        text=True,
        timeout=10,
    )
    assert built.stdout.strip() == symbol, "the locale is built"
    app = program(locale=name, env={"LOCPATH": str(locales)}).ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0


def test_standard_error_nobody_reads(program):
    # A bad scale factor makes the program write to standard error at once.
    app = program(env={"QT_SCALE_FACTOR": "0"}, stderr="broken-pipe").ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0


@pytest.mark.parametrize("variable,kind", [("FONTCONFIG_FILE", "device"), ("XCOMPOSEFILE", "fifo")])
def test_file_setting_that_names_no_file_is_ignored(program, tmp_path, variable, kind):
    """A FIFO blocks its reader until a writer comes and /dev/zero never ends:
    read at start, either kept the window from ever coming."""
    if kind == "fifo":
        path = tmp_path / "compose"
        os.mkfifo(path)
    else:
        path = "/dev/zero"
    app = program(env={variable: str(path)}).ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0
    ignored = f"Tenkaro-13: ignoring {variable}={path}: it names no regular file."
    assert [line for line in app.stderr_lines() if line.startswith("Tenkaro-13:")] == [ignored]
