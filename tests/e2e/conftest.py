"""Fixtures of the end-to-end tests: X servers, window managers, the program.

    def test_something(program):
        app = program(locale="hu_HU.UTF-8").ready()
        app.press("Return")
        app.wait_result("22,47")
        assert app.close() == 0

`program(...)` starts the program on the test's default desktop (Xvfb
1024×768×24 under openbox) unless given `session=` from `x_server(...)`,
`xorg_dummy()` or `sway`.
"""

import os
import subprocess

import pytest

import tools
from accessibility import AccessibilityBus
from program import Program
from xdesktop import XSession, start_display_server


def pytest_addoption(parser):
    parser.addoption("--program", default=os.environ.get("TENKARO13_PROGRAM"), help="the program under test")
    parser.addoption(
        "--artifacts", default=os.environ.get("TENKARO13_ARTIFACTS"), help="the folder screenshots and logs go to"
    )
    parser.addoption(
        "--build-type", default="Release", help="the program's CMAKE_BUILD_TYPE: the sanitized Debug build starts slower"
    )


@pytest.fixture(scope="session")
def release_build(pytestconfig):
    """Whether the program is a Release build (the ci preset), not the sanitized one."""
    return pytestconfig.getoption("--build-type") == "Release"


@pytest.fixture(scope="session")
def program_path(pytestconfig):
    path = pytestconfig.getoption("--program")
    if not path or not os.access(path, os.X_OK):
        pytest.fail(f"no program to test: give --program=PATH (got {path!r})", pytrace=False)
    return os.path.realpath(path)


@pytest.fixture(scope="session")
def artifacts(pytestconfig, tmp_path_factory):
    folder = pytestconfig.getoption("--artifacts") or str(tmp_path_factory.mktemp("artifacts"))
    os.makedirs(folder, exist_ok=True)
    return folder


@pytest.fixture(scope="session")
def accessibility_bus():
    bus = AccessibilityBus()
    yield bus
    bus.close()


def _sessions(tmp_path, launch):
    """The factory behind x_server and xorg_dummy: start(..., wm="openbox" or None)
    -> XSession on the server that launch(...) starts, with openbox on it if asked.
    Every session it made is stopped at the end of the test, the last first."""
    sessions = []

    def start(*options, wm="openbox", **named):
        if wm not in ("openbox", None):
            raise ValueError(f"wm={wm!r}: openbox or None")
        server, name = launch(*options, **named)
        session = XSession(name, server, str(tmp_path))
        sessions.append(session)
        if wm == "openbox":
            session.start_openbox()
        return session

    yield start
    for session in reversed(sessions):
        session.stop()


@pytest.fixture
def x_server(tmp_path):
    """A factory: x_server(screen="1024x768x24", wm="openbox" or None) -> XSession on a free display."""

    def launch(screen="1024x768x24"):
        tools.require("Xvfb")
        return start_display_server(
            ["Xvfb", "-screen", "0", screen, "-dpi", "96", "-nolisten", "tcp"], tmp_path / "xvfb.log"
        )

    yield from _sessions(tmp_path, launch)


@pytest.fixture
def desktop(x_server):
    """The usual desktop: Xvfb 1024×768×24 under openbox."""
    return x_server()


XORG_CONF = """\
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 16384
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
    Modeline "320x240" 25.20 320 344 400 1000 240 243 247 420 -hsync +vsync
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "1280x1024" "320x240"
    EndSubSection
EndSection
"""


@pytest.fixture
def xorg_dummy(tmp_path):
    """A factory: xorg_dummy(wm="openbox" or None) -> XSession on Xorg's dummy driver, one 1280×1024 screen (RandR can split it, or set it to 320×240)."""

    def launch():
        tools.require_xorg_dummy()
        config = tmp_path / "xorg.conf"
        config.write_text(XORG_CONF)
        return start_display_server(
            ["Xorg", "-config", str(config), "-noreset", "-nolisten", "tcp", "-logfile", str(tmp_path / "xorg.log")],
            tmp_path / "xorg.out",
        )

    yield from _sessions(tmp_path, launch)


@pytest.fixture
def sway(tmp_path):
    """sway on its headless backend with Xwayland: a SwaySession (see wayland.py)."""
    from wayland import SwaySession

    session = SwaySession(tmp_path)
    yield session
    session.stop()


@pytest.fixture
def program(request, program_path, accessibility_bus, tmp_path):
    """A factory: program(session=desktop, locale="C.UTF-8", env={}, args=(), accessible=True,
    stdin/stdout/stderr=..., before_exec=None) -> Program.

    accessible=False leaves AT-SPI out (the program gets the environment as
    given, say a bus broken on purpose): the run is then read through X alone.

    The streams take "log" (the default for output: one file, read by
    stderr_lines()), "devnull", "closed" or "broken-pipe". env entries set to
    None are removed. before_exec() runs in the child before the program starts
    (a limit, a signal mask). The program is killed at the end of the test if it runs on.
    """
    started = []

    def start(session=None, locale="C.UTF-8", env=None, args=(), accessible=True, **streams):
        if session is None:
            session = request.getfixturevalue("desktop")
        environment = session.env(LC_ALL=locale, **(accessibility_bus.client_env() if accessible else {}))
        for name in ("QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "LANGUAGE"):
            environment.pop(name, None)
        if "ASAN_OPTIONS" in environment:  # whole stacks, for the leak suppressions to name
            environment["ASAN_OPTIONS"] += ":fast_unwind_on_malloc=0"
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        log = tmp_path / f"program-{len(started)}.log"
        bus = accessibility_bus if accessible else None
        app = Program(program_path, session, bus, str(log), environment, args, **streams)
        started.append(app)
        return app

    yield start
    for app in started:
        app.kill()


@pytest.fixture
def buses():
    """A factory: buses(kind, *args, **named) -> one of fakebus's (or fakex's) peers, closed at the end of the test."""
    started = []

    def start(kind, *args, **named):
        peer = kind(*args, **named)
        started.append(peer)
        return peer

    yield start
    for peer in reversed(started):
        peer.close()


def run_program(program_path, env, timeout=60):
    """Runs the program to its end without a window expected: (exit code, what it said)."""
    result = subprocess.run(
        [program_path], env=env, stdin=subprocess.DEVNULL, capture_output=True, timeout=timeout
    )
    return result.returncode, (result.stdout + result.stderr).decode("utf-8", "replace")
