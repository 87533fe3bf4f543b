"""Settings that cannot hold on the program's desktop: scale factors that
cannot make a window, decimal symbols the number grammar reads, a standard
error nobody reads. The program ignores them with a line of its own, or
works on; never a crash or a wrong number."""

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
