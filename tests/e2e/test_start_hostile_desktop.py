"""Start-up on a desktop whose pieces stall it: an input method that is
stopped, a font configuration that blocks its reader, too little address
space for Qt's threads, an offscreen platform beside a display that never
answers. Each start ends in the window (or, offscreen, in a program that runs
on), or in the program's sentence at its bound."""

import os
import resource
import time

import pytest

import fakebus
import fakex
from startup import ON_THE_BUSES, runs_on_or_ends, start_outcome

# Address space, in KiB (ulimit -v): enough for the program, not for Qt's usual thread stacks.
SMALL_ADDRESS_SPACE = 90000


def test_input_method_that_is_stopped(program, desktop, buses, tmp_path, release_build):
    """ibus-daemon held by SIGSTOP: Qt's ibus plugin finds it through its address file and connects."""
    config_home = tmp_path / "config"
    buses(fakebus.StoppedInputMethod, config_home, desktop.name)
    started = time.monotonic()
    app = program(env={"QT_IM_MODULE": "ibus", "XDG_CONFIG_HOME": str(config_home)}, accessible=False)
    ended = start_outcome(app, started, release_build).expect(*ON_THE_BUSES)
    assert "QT_IM_MODULE=ibus" in ended.app.stderr_lines()[-1]


def test_font_configuration_that_blocks_its_reader(program, tmp_path, release_build):
    """A FIFO where fontconfig reads the user's fonts.conf: opening it waits for a writer that never comes."""
    config_home = tmp_path / "config"
    (config_home / "fontconfig").mkdir(parents=True)
    os.mkfifo(config_home / "fontconfig" / "fonts.conf")
    started = time.monotonic()
    app = program(env={"XDG_CONFIG_HOME": str(config_home)}, accessible=False)
    # Qt reads the font configuration as it creates the window, or before.
    start_outcome(app, started, release_build).expect("toolkit", "bridge")


def test_small_address_space(program, release_build):
    if not release_build:
        pytest.skip("the sanitizers cannot map their shadow memory in 90000 KiB: a row for the release build")

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (SMALL_ADDRESS_SPACE * 1024, SMALL_ADDRESS_SPACE * 1024))

    started = time.monotonic()
    app = program(before_exec=limit, accessible=False)
    # Qt's D-Bus thread cannot start ("QThread::start: Thread creation error"), and the start waits on it.
    start_outcome(app, started, release_build).expect(*ON_THE_BUSES)


def test_offscreen_platform_beside_a_silent_display(program, buses, tmp_path):
    """QT_QPA_PLATFORM=offscreen, no bus named, and a DISPLAY that never answers
    (where libdbus would look for the session bus): nothing of X is needed."""
    number = fakex.free_display_number()
    display = buses(fakebus.SilentBus, f"{fakex.X_SOCKETS}/X{number}")
    runtime_dir = tmp_path / "runtime"  # holds no bus
    runtime_dir.mkdir(mode=0o700)
    env = {
        "QT_QPA_PLATFORM": "offscreen",
        "DISPLAY": f":{number}",
        "DBUS_SESSION_BUS_ADDRESS": None,
        "XDG_RUNTIME_DIR": str(runtime_dir),
    }
    started = time.monotonic()
    app = program(env=env, accessible=False)
    runs_on_or_ends(app, started).expect("runs on")
    assert display.connections == 0, "nothing reached for the display"
