"""Start-up on a broken desktop never hangs and never writes into X: closed
standard descriptors, session and accessibility buses that do not answer.
The window shows within a bound, the program says once which bus it goes on
without, and it computes and closes as always."""

import os
import pwd
import time

import pytest
from Xlib import X, Xatom

import fakebus
import tools
from test_hostile import result_after_enter
from waiting import wait_until

# From the start to a viewable window. The probe gives each bus 300 ms; a hang
# would be Qt's 25 s D-Bus timeout or more. Under the sanitizers, on a loaded
# machine, the gtk3 platform theme alone has taken 4 s.
RELEASE_BOUND = 2
SANITIZED_BOUND = 10

SESSION_SILENT = (
    "Tenkaro-13: the session bus at {} does not answer:"
    " going on without the screen reader, the input method and the desktop's settings."
)
ACCESSIBILITY_SILENT = "Tenkaro-13: the accessibility bus at {} does not answer: going on without the screen reader."
IGNORED_SCALE = "Tenkaro-13: ignoring QT_SCALE_FACTOR=0: a scale factor is a number above 0 and at most 32."


def own_lines(app):
    return [line for line in app.stderr_lines() if line.startswith("Tenkaro-13:")]


def result_through_x(app, expected):
    """Enter, then szog's text copied through the X clipboard (no AT-SPI)."""
    app.press("Return", "Tab", "Tab", "Tab")  # to szog, selecting its text
    assert app.copy() == expected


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


@pytest.fixture
def buses(tmp_path):
    """A factory: buses(kind, *args) -> one of fakebus's servers, closed at the end of the test."""
    started = []

    def start(kind, *args):
        bus = kind(*args)
        started.append(bus)
        return bus

    yield start
    for bus in reversed(started):
        bus.close()


def silent_session(buses, tmp_path, _):
    bus = buses(fakebus.SilentBus, tmp_path / "silent")
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address}, SESSION_SILENT.format(bus.address)


def handshake_only(buses, tmp_path, _):
    bus = buses(fakebus.SilentBus, tmp_path / "handshake", True)
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address}, SESSION_SILENT.format(bus.address)


def handshake_only_with_theme_and_input_method(buses, tmp_path, session):
    env, sentence = handshake_only(buses, tmp_path, session)
    return {**env, "QT_QPA_PLATFORMTHEME": "gtk3", "QT_IM_MODULE": "ibus"}, sentence


def stopped_daemon(buses, tmp_path, _):
    bus = buses(fakebus.StoppedDaemon, tmp_path / "stopped")
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address}, SESSION_SILENT.format(bus.address)


def refusing_address(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={tmp_path}/nonexistent"}, None


def machine_id():
    for path in ("/var/lib/dbus/machine-id", "/etc/machine-id"):
        if os.path.exists(path):
            with open(path, encoding="ascii") as file:
                return file.read(32)
    pytest.fail("no D-Bus machine id: /var/lib/dbus/machine-id and /etc/machine-id are missing", pytrace=False)


def display_keeps_a_silent_session_bus(buses, tmp_path, session):
    """No session bus named: libdbus asks dbus-launch, which takes the one the display keeps."""
    tools.require("dbus-launch")
    bus = buses(fakebus.SilentBus, tmp_path / "kept")
    # As dbus-launch keeps a bus it started: a window owning a selection named
    # for the user and the machine, the address in a property of that window.
    keeper = session.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    keeper.change_property(session.atom("_DBUS_SESSION_BUS_ADDRESS"), Xatom.STRING, 8, bus.address.encode())
    user = pwd.getpwuid(os.getuid()).pw_name
    keeper.set_selection_owner(session.atom(f"_DBUS_SESSION_BUS_SELECTION_{user}_{machine_id()}"), X.CurrentTime)
    session.connection.sync()
    return {"DBUS_SESSION_BUS_ADDRESS": None, "XDG_RUNTIME_DIR": None}, SESSION_SILENT.format(bus.address)


def silent_accessibility_address(buses, tmp_path, _):
    launcher = buses(fakebus.AccessibilityLauncher)
    bus = buses(fakebus.SilentBus, tmp_path / "a11y-silent")
    env = {
        "DBUS_SESSION_BUS_ADDRESS": launcher.address,
        "AT_SPI_BUS_ADDRESS": bus.address,
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
    }
    return env, ACCESSIBILITY_SILENT.format(bus.address)


def root_property_at_silent_socket(buses, tmp_path, session):
    launcher = buses(fakebus.AccessibilityLauncher)
    bus = buses(fakebus.SilentBus, tmp_path / "a11y-root")
    session.root.change_property(session.atom("AT_SPI_BUS"), Xatom.STRING, 8, bus.address.encode())
    session.connection.sync()
    return {"DBUS_SESSION_BUS_ADDRESS": launcher.address}, ACCESSIBILITY_SILENT.format(bus.address)


def launcher_with_its_bus_stopped(buses, tmp_path, _):
    launcher = buses(fakebus.AccessibilityLauncher)
    launcher.stop_accessibility_bus()
    env = {"DBUS_SESSION_BUS_ADDRESS": launcher.address}
    return env, ACCESSIBILITY_SILENT.format(launcher.accessibility_address)


BROKEN_BUSES = [
    silent_session,
    handshake_only,
    handshake_only_with_theme_and_input_method,
    stopped_daemon,
    refusing_address,
    display_keeps_a_silent_session_bus,
    silent_accessibility_address,
    root_property_at_silent_socket,
    launcher_with_its_bus_stopped,
]


@pytest.mark.parametrize("broken", BROKEN_BUSES, ids=[case.__name__.replace("_", "-") for case in BROKEN_BUSES])
def test_bus_that_does_not_answer_delays_the_window_a_bounded_time(
    program, desktop, buses, tmp_path, release_build, broken
):
    env, sentence = broken(buses, tmp_path, desktop)
    bound = RELEASE_BOUND if release_build else SANITIZED_BOUND
    started = time.monotonic()
    app = program(env={"AT_SPI_BUS_ADDRESS": None, **env}, accessible=False)
    wait_until(lambda: app._alive() and app.windows(), bound, "the window to show")
    shown_after = time.monotonic() - started
    app.ready()
    result_through_x(app, "22.47")
    assert app.close() == 0, f"shown after {shown_after:.2f} s; it said {app.stderr_lines()}"
    assert own_lines(app) == ([sentence] if sentence else [])


def test_buses_that_answer_say_nothing(program):
    """The suite's usual run: a real session bus and accessibility bus; read through AT-SPI."""
    app = program().ready()
    result_after_enter(app, "22.47")
    assert app.close() == 0
    assert own_lines(app) == []
