"""The program on a hostile desktop: pastes of any size, message boxes that
another client takes away, work areas no box fits in, bad scale factors and
decimal symbols, a standard error nobody reads. Each ends in the program
working on, never in a crash, a hang or a wrong number."""

import subprocess
import time

import pytest

import tools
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
    # takes no keys. Then loket, the focus back in it, holds "x", all selected.
    main = app.main_window
    last_try = [0.0]

    def takes_keys():
        if time.monotonic() - last_try[0] < 0.5:
            return False
        last_try[0] = time.monotonic()
        if not app.is_active():
            session.activate(main)
            return False
        app.press("ctrl+a")
        return app.focused_name() == STROKE and app.selection(STROKE) == "x"

    app.wait(takes_keys, "the window to take keys again")
    app.type("70")
    result_after_enter(app, "21.49")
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
    box = app.session.geometry(app.message_box(timeout=10 if area else 30))
    assert box.width >= 200 and box.height >= 60, "the box wide enough to read"
    assert box.x >= 0 and box.y >= 0 and box.x + box.width <= 1024 and box.y + box.height <= 768, "on the screen"
    with session.watching_maps() as maps:
        app.press("Return", "Return", "Return")  # closes the box; the others reach the window
        assert maps.no_map_for(NO_BOX_FOR, lambda: len(app.windows()) > 2), "no box nests in another"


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


def test_sane_scale_factor_stays(program):
    app = program(env={"QT_SCALE_FACTOR": "1.5"}).ready()
    assert app.geometry().size == (546, 538), "the window in proportion"
    assert app.close() == 0
    assert not [line for line in app.stderr_lines() if "ignoring" in line]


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
