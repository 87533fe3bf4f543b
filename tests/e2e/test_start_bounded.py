"""Start-up on a broken desktop never hangs and never writes into X: closed
standard descriptors, and session buses that do not answer. A bus the start
waits on ends the start at the program's bound with one sentence that names
the stage and the bus; a bus that refuses at once leaves the window as always."""

import os
import pwd
import time

import pytest
from Xlib import X, Xatom

import fakebus
import tools
from startup import ON_THE_BUSES, computes_and_closes, own_lines, start_outcome
from test_hostile import result_after_enter

IGNORED_SCALE = "Tenkaro-13: ignoring QT_SCALE_FACTOR=0: a scale factor is a number from 0.03125 to 32."


@pytest.mark.parametrize(
    "streams",
    [
        pytest.param({"stderr": "closed"}, id="stderr"),
        pytest.param({"stdout": "closed"}, id="stdout"),
        pytest.param({"stdin": "closed"}, id="stdin"),
        pytest.param({"stdin": "closed", "stdout": "closed", "stderr": "closed"}, id="all-three"),
    ],
)
def test_closed_descriptor_with_a_warning_at_start(program, streams):
    # Warnings on standard error as the program starts: Qt 6.4's for the
    # missing XDG_RUNTIME_DIR (6.8 stays silent there), and the program's own
    # for the scale factor, on either.
    app = program(env={"XDG_RUNTIME_DIR": None, "QT_SCALE_FACTOR": "0"}, **streams).ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0
    if streams.get("stderr") != "closed":
        assert IGNORED_SCALE in app.stderr_lines(), "the warning was written"


def silent_session(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.SilentBus, tmp_path / "silent").address}


def handshake_only(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.SilentBus, tmp_path / "handshake", True).address}


def handshake_only_with_theme_and_input_method(buses, tmp_path, session):
    return {**handshake_only(buses, tmp_path, session), "QT_QPA_PLATFORMTHEME": "gtk3", "QT_IM_MODULE": "ibus"}


def stopped_daemon(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.StoppedDaemon, tmp_path / "stopped").address}


def refusing_address(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={tmp_path}/nonexistent"}


def machine_id():
    for path in ("/var/lib/dbus/machine-id", "/etc/machine-id"):
        if os.path.exists(path):
            with open(path, encoding="ascii") as file:
                return file.read(32)
    pytest.fail("no D-Bus machine id: /var/lib/dbus/machine-id and /etc/machine-id are missing", pytrace=False)


def keep_on_display(session, address):
    """As dbus-launch keeps a bus it started: a window owning a selection named
    for the user and the machine, the address in a property of that window.
    libdbus, given no session bus, asks dbus-launch, which reads it there."""
    tools.require("dbus-launch")
    keeper = session.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    keeper.change_property(session.atom("_DBUS_SESSION_BUS_ADDRESS"), Xatom.STRING, 8, address.encode())
    user = pwd.getpwuid(os.getuid()).pw_name
    keeper.set_selection_owner(session.atom(f"_DBUS_SESSION_BUS_SELECTION_{user}_{machine_id()}"), X.CurrentTime)
    session.connection.sync()
    return {"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None}


def display_keeps_a_silent_session_bus(buses, tmp_path, session):
    return keep_on_display(session, buses(fakebus.SilentBus, tmp_path / "kept").address)


# Each broken bus, and how the start ends there.
BROKEN_BUSES = [
    (silent_session, ON_THE_BUSES),
    (handshake_only, ON_THE_BUSES),
    (handshake_only_with_theme_and_input_method, ON_THE_BUSES),
    (stopped_daemon, ON_THE_BUSES),
    (refusing_address, ("window",)),
    (display_keeps_a_silent_session_bus, ON_THE_BUSES),
]


@pytest.mark.parametrize(
    "broken,ends", BROKEN_BUSES, ids=[case.__name__.replace("_", "-") for case, _ in BROKEN_BUSES]
)
def test_session_bus_that_does_not_answer_ends_the_start_in_time(
    program, desktop, buses, tmp_path, release_build, broken, ends
):
    env = broken(buses, tmp_path, desktop)
    started = time.monotonic()
    app = program(env={"AT_SPI_BUS_ADDRESS": None, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", **env}, accessible=False)
    ended = start_outcome(app, started, release_build).expect(*ends)
    if ended.kind == "window":
        computes_and_closes(app)
        assert own_lines(app.stderr_lines()) == []


def test_buses_that_answer_say_nothing(program):
    """The suite's usual run: a real session bus and accessibility bus; read through AT-SPI."""
    app = program().ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0
    assert own_lines(app.stderr_lines()) == []
