"""Start-up with an accessibility bridge whose buses do not answer: a silent
accessibility bus, named or kept on the X root, a launcher whose bus is
stopped, a session bus that answers only the calls that lead to the
accessibility bus. The start ends at the program's bound with the sentence
that names the bridge; an address that cannot be a socket leaves the window."""

import time

import pytest
from Xlib import Xatom

import fakebus
from startup import ON_THE_BUSES, computes_and_closes, own_lines, start_outcome
from test_start_bounded import keep_on_display

BRIDGE_ON = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "AT_SPI_BUS_ADDRESS": None}
# sun_path holds 108 bytes: a path of exactly that many has no room for the
# terminating zero, and no connect() can take it.
SOCKET_PATH_ROOM = 108


def silent_accessibility_address(buses, tmp_path, _):
    launcher = buses(fakebus.AccessibilityLauncher)
    bus = buses(fakebus.SilentBus, tmp_path / "a11y-silent")
    return {"DBUS_SESSION_BUS_ADDRESS": launcher.address, "AT_SPI_BUS_ADDRESS": bus.address}


def root_property_at_silent_socket(buses, tmp_path, session):
    launcher = buses(fakebus.AccessibilityLauncher)
    bus = buses(fakebus.SilentBus, tmp_path / "a11y-root")
    session.root.change_property(session.atom("AT_SPI_BUS"), Xatom.STRING, 8, bus.address.encode())
    session.connection.sync()
    return {"DBUS_SESSION_BUS_ADDRESS": launcher.address}


def launcher_with_its_bus_stopped(buses, tmp_path, _):
    launcher = buses(fakebus.AccessibilityLauncher)
    launcher.stop_accessibility_bus()
    return {"DBUS_SESSION_BUS_ADDRESS": launcher.address}


def hello_and_get_address_only(buses, tmp_path, _):
    """The session bus answers Hello and GetAddress (with its own address) and no other call."""
    path = tmp_path / "two-calls"
    bus = buses(fakebus.ScriptedBus, path, {"Hello": ":1.1", "GetAddress": f"unix:path={path}"})
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address}


def long_path(tmp_path):
    """unix:path= with a path of exactly 108 bytes, in a folder that exists."""
    folder = tmp_path / "long"
    folder.mkdir()
    name = "s" * (SOCKET_PATH_ROOM - len(str(folder)) - 1)
    path = f"{folder}/{name}"
    assert len(path.encode()) == SOCKET_PATH_ROOM
    return f"unix:path={path}"


def long_path_in_the_environment(buses, tmp_path, _):
    return {"DBUS_SESSION_BUS_ADDRESS": long_path(tmp_path)}


def long_path_kept_on_the_display(buses, tmp_path, session):
    return keep_on_display(session, long_path(tmp_path))


def long_path_from_get_address(buses, tmp_path, _):
    """A session bus that answers every call at once: GetAddress with the long path, the others with an error."""
    replies = {"Hello": ":1.1", "GetAddress": long_path(tmp_path)}
    bus = buses(fakebus.ScriptedBus, tmp_path / "long-reply", replies, others="error")
    return {"DBUS_SESSION_BUS_ADDRESS": bus.address}


BROKEN_BRIDGES = [
    (silent_accessibility_address, ON_THE_BUSES),
    (root_property_at_silent_socket, ON_THE_BUSES),
    # The bridge reaches the stopped bus while the window is made, or from the
    # event loop once it is shown, as the launcher answers.
    (launcher_with_its_bus_stopped, ON_THE_BUSES),
    (hello_and_get_address_only, ON_THE_BUSES),
    (long_path_in_the_environment, ("window",)),
    (long_path_kept_on_the_display, ("window",)),
    (long_path_from_get_address, ("window",)),
]


@pytest.mark.parametrize(
    "broken,ends", BROKEN_BRIDGES, ids=[case.__name__.replace("_", "-") for case, _ in BROKEN_BRIDGES]
)
def test_accessibility_bus_that_does_not_answer_ends_the_start_in_time(
    program, desktop, buses, tmp_path, release_build, broken, ends
):
    env = broken(buses, tmp_path, desktop)
    started = time.monotonic()
    app = program(env={**BRIDGE_ON, **env}, accessible=False)
    ended = start_outcome(app, started, release_build).expect(*ends)
    if ended.kind == "window":
        computes_and_closes(app)
        assert own_lines(app.stderr_lines()) == []
