"""Settings that cannot hold on the program's desktop: scale factors that
cannot make a window or make one larger than its screen, decimal symbols the
number grammar reads, a standard error nobody reads. The program ignores them
or says so in a line of its own, or works on; never a crash or a wrong
number."""

import subprocess

import pytest

import tools
from startup import SANITIZER_REPORT, own_lines
from test_hostile import result_after_enter

BAD_SCALES = [
    ("QT_SCALE_FACTOR", "0"),
    ("QT_SCALE_FACTOR", "-1"),
    ("QT_SCALE_FACTOR", "1000"),
    ("QT_SCALE_FACTOR", "nan"),
    ("QT_SCALE_FACTOR", "1e-7"),
    ("QT_SCREEN_SCALE_FACTORS", "0;-5;1e9"),
    ("QT_SCREEN_SCALE_FACTORS", "1e-9"),
]


@pytest.mark.parametrize("name,value", BAD_SCALES, ids=[f"{n}={v}" for n, v in BAD_SCALES])
def test_scale_factor_that_cannot_make_a_window_is_ignored(program, name, value):
    app = program(env={name: value}).ready()
    assert app.geometry().size == (364, 359), "the window as designed"
    assert app.close() == 0
    said = app.stderr_lines()
    ignored = f"Tenkaro-13: ignoring {name}={value}: a scale factor is a number from 0.03125 to 32."
    assert own_lines(said) == [ignored]
    assert not [line for line in said if SANITIZER_REPORT.search(line)], said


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


# A scale that makes the window larger than its screen is the user's: the
# window opens at its designed place, 50 by 50 in its own coordinates, and one
# line names every setting that made the scale.
DESIGNED_PLACE = 50
DESIGNED_WIDTH = 364
# X gives a window's place in 16 bits: Xft.dpi=100000 puts the designed place
# (50 at a scale of 1042) beyond it, and the place is not checked there.
X_COORDINATE_MAX = 32767
OVERSIZE_SCALES = [
    pytest.param({"QT_SCALE_FACTOR": "2"}, None, "QT_SCALE_FACTOR=2", id="QT_SCALE_FACTOR=2"),
    pytest.param({"QT_SCALE_FACTOR": "10"}, None, "QT_SCALE_FACTOR=10", id="QT_SCALE_FACTOR=10"),
    pytest.param({"QT_SCALE_FACTOR": "32"}, None, "QT_SCALE_FACTOR=32", id="QT_SCALE_FACTOR=32"),
    pytest.param({"QT_FONT_DPI": "1000"}, None, "QT_FONT_DPI=1000", id="QT_FONT_DPI=1000"),
    pytest.param({"QT_SCREEN_SCALE_FACTORS": "5"}, None, "QT_SCREEN_SCALE_FACTORS=5", id="QT_SCREEN_SCALE_FACTORS=5"),
    pytest.param({}, "1000", "Xft.dpi=1000", id="Xft.dpi=1000"),
    pytest.param({}, "100000", "Xft.dpi=100000", id="Xft.dpi=100000"),
    pytest.param(
        {"QT_SCALE_FACTOR": "3", "QT_FONT_DPI": "200"},
        "192",
        "QT_SCALE_FACTOR=3, QT_FONT_DPI=200, Xft.dpi=192",
        id="QT_SCALE_FACTOR=3+QT_FONT_DPI=200+Xft.dpi=192",
    ),
]
LARGER_THAN_ITS_SCREEN = "Tenkaro-13: the window is larger than its screen at the scale set by {}."


@pytest.mark.parametrize("env,xft_dpi,settings", OVERSIZE_SCALES)
def test_scale_too_large_for_the_screen_is_kept_and_named(program, x_server, env, xft_dpi, settings):
    # No window manager: openbox would pull a window that hangs off the screen
    # back onto it, and the place seen would be its, not the program's.
    session = x_server(wm=None)
    if xft_dpi:
        tools.require("xrdb")
        session.run("xrdb", "-merge", input=f"Xft.dpi: {xft_dpi}\n".encode())
    app = program(session=session, env=env).ready()
    g = app.geometry()
    # The scale in device pixels, as the window's width shows it.
    place = DESIGNED_PLACE * g.width / DESIGNED_WIDTH
    if DESIGNED_PLACE * float(xft_dpi or 96) / 96 <= X_COORDINATE_MAX:
        assert abs(g.x - place) <= 2 and abs(g.y - place) <= 2, f"the window at {g.x}, {g.y}, not at {place:.0f}, {place:.0f}"
    result_after_enter(app, "22.47")
    session.ask_to_close(app.main_window)
    assert app.exit_code() == 0
    assert own_lines(app.stderr_lines()) == [LARGER_THAN_ITS_SCREEN.format(settings)]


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
