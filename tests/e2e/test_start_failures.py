"""Displays, screens and platforms that cannot show the window: one sentence
that names the real cause and exit code 1, never a crash; a display that does
not answer (or stops answering) ends the start at the program's bound, a
signal mask of the parent's notwithstanding; and the display going away under
the running program."""

import os
import resource
import signal
import subprocess
import time

import pytest

import fakebus
import fakex
from conftest import run_program
from startup import start_outcome


def unused_display():
    """A display name no X server on this machine holds."""
    number = 59
    while os.path.exists(f"/tmp/.X11-unix/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return f":{number}"


def refused_sentences(said):
    return [line for line in said.splitlines() if line.startswith("Tenkaro-13:")]


def test_no_display_at_all(program_path, desktop):
    env = desktop.env()
    del env["DISPLAY"]
    code, said = run_program(program_path, env)
    assert code == 1
    assert sum("cannot open the window" in line for line in said.splitlines()) == 1


def test_unreachable_display_is_named(program_path, desktop):
    name = unused_display()
    code, said = run_program(program_path, desktop.env(DISPLAY=name))
    assert code == 1
    assert said.strip() == f"Tenkaro-13: cannot open the window: the X display {name} cannot be reached."


def block_the_alarm():
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGALRM})


@pytest.mark.parametrize("before_exec", [None, block_the_alarm], ids=["plain", "SIGALRM-blocked-by-the-parent"])
def test_display_that_never_answers_ends_the_start_in_time(program, desktop, buses, release_build, before_exec):
    """A socket in the display's place that accepts and never answers, as a hung server does."""
    name = unused_display()
    buses(fakebus.SilentBus, f"/tmp/.X11-unix/X{name[1:]}")  # silent to any protocol, X's too
    started = time.monotonic()
    app = program(env={"DISPLAY": name}, accessible=False, before_exec=before_exec)
    start_outcome(app, started, release_build).expect("display")


def test_display_that_stops_after_the_first_round_trip(program, x_server, buses, release_build):
    """The server answers the first connection's setup and first request, then nothing on any connection."""
    session = x_server(wm=None)
    frozen = buses(fakex.FreezingDisplay, session.name)
    started = time.monotonic()
    app = program(session=session, env={"DISPLAY": frozen.name}, accessible=False)
    start_outcome(app, started, release_build).expect("toolkit")
    assert frozen.frozen.is_set(), "the first round trip went through"


def test_too_few_open_files_are_named(program_path, desktop):
    """Five files at once: GLib would abort while Qt starts."""
    result = subprocess.run(
        [program_path],
        env=desktop.env(LC_ALL="C.UTF-8"),
        stdin=subprocess.DEVNULL,
        capture_output=True,
        timeout=60,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_NOFILE, (5, 5)),
    )
    assert result.returncode == 1
    assert refused_sentences(result.stderr.decode("utf-8", "replace")) == [
        "Tenkaro-13: cannot open the window: the process may have only 5 files open at once"
        " (ulimit -n), and the window needs 16."
    ]


def test_eight_bit_screen(program_path, x_server):
    session = x_server("1024x768x8", wm=None)
    code, said = run_program(program_path, session.env(LC_ALL="C.UTF-8"))
    assert code == 1
    assert refused_sentences(said) == [
        f"Tenkaro-13: cannot open the window: the X display {session.name} has 8-bit colour,"
        " and the window needs 15 bits or more."
    ]


@pytest.mark.parametrize(
    "env,sentence",
    [
        pytest.param({"QT_QPA_PLATFORM": "nonsense"}, 'the Qt platform "nonsense" is not installed', id="nonsense"),
        pytest.param({"QT_QPA_PLATFORM": "eglfs"}, 'the Qt platform "eglfs" could not start', id="eglfs"),
        pytest.param(
            {"QT_QPA_PLATFORM": "linuxfb:fb=/dev/nonexistent"}, 'the Qt platform "linuxfb" found no screen', id="linuxfb"
        ),
        pytest.param(
            {"QT_QPA_PLATFORM": "xcb", "DISPLAY": None}, "no X display is set (DISPLAY is empty)", id="xcb-without-display"
        ),
    ],
)
def test_platform_that_cannot_show_the_window(program_path, x_server, env, sentence):
    session = x_server(wm=None)
    environment = session.env(LC_ALL="C.UTF-8")
    for name, value in env.items():
        if value is None:
            environment.pop(name)
        else:
            environment[name] = value
    code, said = run_program(program_path, environment)
    assert code == 1
    assert refused_sentences(said) == [f"Tenkaro-13: cannot open the window: {sentence}."]


def test_display_going_away_ends_the_program_with_exit_code_1(program, x_server):
    session = x_server("640x480x24", wm=None)
    app = program(session=session)
    assert app.main_window
    session.stop()
    assert app.exit_code() == 1
