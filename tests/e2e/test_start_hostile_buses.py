"""Session buses that a probe before the toolkit could never judge: one that
goes quiet after the first connection, addresses that start a program or
dial a listener that never answers, a socket whose queue is full, a bus that
floods its clients, and a working bus slowed down. Each start ends in the
window, or in the program's sentence at its bound; a working bus, however
slow, is never given up."""

import time

import pytest

import fakebus
from startup import ON_THE_BUSES, computes_and_closes, own_lines, start_outcome
from test_start_bounded import keep_on_display

BRIDGE_ON = {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "AT_SPI_BUS_ADDRESS": None}
UNIXEXEC = "unixexec:path=/bin/sleep,argv0=sleep,argv1=60"
# More than the 300 ms after which an earlier start gave a bus up.
SLOW_BUS_DELAY = 0.4


def first_connection_only(buses, tmp_path, _, accessibility_bus):
    """A working bus for the first connection, as a probe would meet it; nothing for any later one."""
    proxy = buses(fakebus.BusProxy, tmp_path / "first-only", accessibility_bus.address, forwarded=1)
    return {"DBUS_SESSION_BUS_ADDRESS": proxy.address}


def unixexec_address(buses, tmp_path, _, __):
    return {"DBUS_SESSION_BUS_ADDRESS": UNIXEXEC}


def unixexec_kept_on_the_display(buses, tmp_path, session, _):
    return keep_on_display(session, UNIXEXEC)


def nonce_tcp_to_a_silent_listener(buses, tmp_path, _, __):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.SilentTcpListener, tmp_path / "nonce").address}


def nonce_tcp_kept_on_the_display(buses, tmp_path, session, _):
    return keep_on_display(session, buses(fakebus.SilentTcpListener, tmp_path / "nonce").address)


def full_backlog(buses, tmp_path, _, __):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.FullBacklog, tmp_path / "full").address}


def flood_after_the_handshake(buses, tmp_path, _, __):
    return {"DBUS_SESSION_BUS_ADDRESS": buses(fakebus.ScriptedBus, tmp_path / "flood", {}, flood=True).address}


HOSTILE_BUSES = [
    (first_connection_only, ("window",)),
    (unixexec_address, ON_THE_BUSES),
    (unixexec_kept_on_the_display, ON_THE_BUSES),
    (nonce_tcp_to_a_silent_listener, ON_THE_BUSES),
    (nonce_tcp_kept_on_the_display, ON_THE_BUSES),
    (full_backlog, ON_THE_BUSES),
    (flood_after_the_handshake, ON_THE_BUSES),
]


@pytest.mark.parametrize(
    "hostile,ends", HOSTILE_BUSES, ids=[case.__name__.replace("_", "-") for case, _ in HOSTILE_BUSES]
)
def test_hostile_session_bus_ends_the_start_in_time(
    program, desktop, buses, tmp_path, release_build, accessibility_bus, hostile, ends
):
    env = hostile(buses, tmp_path, desktop, accessibility_bus)
    started = time.monotonic()
    app = program(env={**BRIDGE_ON, **env}, accessible=False)
    ended = start_outcome(app, started, release_build).expect(*ends)
    if ended.kind == "window":
        computes_and_closes(app)
        assert own_lines(app.stderr_lines()) == []


def test_slow_working_bus_is_kept(program, buses, tmp_path, release_build, accessibility_bus):
    """Every answer of the session bus comes 400 ms late: the window comes as
    late as the bus makes it, with the screen reader's bridge on, and says nothing."""
    proxy = buses(fakebus.BusProxy, tmp_path / "slow", accessibility_bus.address, delay=SLOW_BUS_DELAY)
    started = time.monotonic()
    app = program(env={"DBUS_SESSION_BUS_ADDRESS": proxy.address})
    ended = start_outcome(app, started, release_build, lambda: SLOW_BUS_DELAY * proxy.delayed_answers)
    ended.expect("window")
    computes_and_closes(app)  # read through AT-SPI: the bridge came up over the slow bus
    assert own_lines(app.stderr_lines()) == []
