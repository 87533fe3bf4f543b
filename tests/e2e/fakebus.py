"""D-Bus servers that do not answer, or answer too little or too much, for
start-up under a broken desktop.

    bus = SilentBus(tmp_path / "bus", handshake=True)  # takes AUTH, then nothing
    ...
    bus.close()

A SilentBus accepts every connection and reads what comes; with handshake=True
it answers the authentication (OK) and goes quiet at Hello, as a bus daemon
that hangs after accepting does. A ScriptedBus speaks the protocol and answers
only the calls it is given (or floods every client with signals); BusProxy
stands in front of a real bus, slowing its answers or forwarding only the
first connection; FullBacklog listens and never accepts, its queue full.
StoppedDaemon is a real dbus-daemon held by SIGSTOP; AccessibilityLauncher a
real session bus with at-spi-bus-launcher on it, whose accessibility bus can
be stopped the same way.
"""

import contextlib
import os
import selectors
import shutil
import signal
import socket
import subprocess
import tempfile
import threading

import tools
from waiting import read_line, wait_until

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class SilentBus:
    """A Unix socket that accepts and never answers (beyond the handshake, if asked)."""

    def __init__(self, path, handshake=False):
        self.path = str(path)
        self.address = f"unix:path={self.path}"
        self.handshake = handshake
        self._server = socket.socket(socket.AF_UNIX)
        self._server.bind(self.path)
        self._server.listen(16)
        self._server.setblocking(False)
        self._stop_read, self._stop_write = socket.socketpair()
        self._selector = selectors.DefaultSelector()
        self._selector.register(self._server, selectors.EVENT_READ)
        self._selector.register(self._stop_read, selectors.EVENT_READ)
        self._seen = {}  # client -> bytes read, until the handshake is answered
        self._thread = threading.Thread(target=self._serve, name=f"silent bus {self.path}", daemon=True)
        self._thread.start()

    def _serve(self):
        while True:
            for key, _ in self._selector.select():
                if key.fileobj is self._stop_read:
                    return
                if key.fileobj is self._server:
                    with contextlib.suppress(BlockingIOError):
                        client, _ = self._server.accept()
                        self._selector.register(client, selectors.EVENT_READ)
                        self._seen[client] = b""
                else:
                    self._read(key.fileobj)

    def _read(self, client):
        try:
            data = client.recv(4096)
        except OSError:
            data = b""
        if not data:
            self._selector.unregister(client)
            self._seen.pop(client, None)
            client.close()
            return
        if client not in self._seen:
            return  # past the handshake: read, never answered
        self._seen[client] += data
        if self.handshake and b"\r\n" in self._seen[client].partition(b"AUTH ")[2]:
            del self._seen[client]
            with contextlib.suppress(OSError):
                client.sendall(b"OK 0123456789abcdef0123456789abcdef\r\n")

    def close(self):
        self._stop_write.send(b"x")
        self._thread.join(10)
        for key in list(self._selector.get_map().values()):
            key.fileobj.close()
        self._selector.close()
        self._stop_write.close()
        with contextlib.suppress(FileNotFoundError):
            os.unlink(self.path)


# A session bus that starts no service on demand: the only owner of a name is
# the process the test started for it.
WITHOUT_ACTIVATION = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""
DAEMON_START_TIMEOUT = 30


def _start_daemon(env=None, *extra, config=None):
    """A dbus-daemon of the session kind (or of the config file given); returns (process, address)."""
    tools.require("dbus-daemon")
    daemon = subprocess.Popen(
        ["dbus-daemon", f"--config-file={config}" if config else "--session", "--nofork", "--print-address=1", *extra],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        stdin=subprocess.DEVNULL,
        env=env,
    )
    try:
        address = read_line(daemon.stdout, DAEMON_START_TIMEOUT, "dbus-daemon to print its address")
    except AssertionError:
        daemon.kill()
        daemon.wait()
        raise
    if not address:
        daemon.kill()
        daemon.wait()
        raise AssertionError("dbus-daemon gave no address")
    return daemon, address


def _children(pid):
    """The pids of the process's children and theirs, depth first.

    Read from each process's parent in /proc/*/stat: proc(5) gives the
    threads' own lists (/proc/PID/task/TID/children) as reliable only while
    the children are stopped or frozen, and under load they missed the
    launcher's daemon for 30 s."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        with contextlib.suppress(OSError, IndexError, ValueError):
            with open(f"/proc/{entry}/stat", encoding="utf-8", errors="replace") as stat:
                parent = int(stat.read().rpartition(")")[2].split()[1])  # after the name: state, parent
            if parent == pid:
                found.append(int(entry))
                found.extend(_children(int(entry)))
    return found


class StoppedDaemon:
    """A real dbus-daemon on a socket of its own, stopped by SIGSTOP once it listens."""

    def __init__(self, path):
        self.path = str(path)
        self.daemon, _ = _start_daemon(None, f"--address=unix:path={self.path}")
        self.address = f"unix:path={self.path}"
        os.kill(self.daemon.pid, signal.SIGSTOP)

    def close(self):
        self.daemon.kill()  # SIGKILL ends a stopped process too
        self.daemon.wait()


class AccessibilityLauncher:
    """A session bus of its own with at-spi-bus-launcher on it and accessibility turned on.

    stop_accessibility_bus() holds the launcher's bus daemon by SIGSTOP: the
    launcher still hands out the address, nobody answers there.
    """

    def __init__(self):
        if not os.path.exists(LAUNCHER):
            raise AssertionError(f"{LAUNCHER} not found: install the Debian package at-spi2-core")
        tools.require("dbus-send")
        self.runtime_dir = tempfile.mkdtemp(prefix="fakebus-a11y-")
        # No DISPLAY: the launcher then leaves the X root's AT_SPI_BUS alone.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS")}
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        # Without activation: a call to org.a11y.Bus before the launcher below
        # owns the name would start a second launcher from the session's
        # service files; the one that then loses the name ends with exit code 0.
        config = os.path.join(self.runtime_dir, "session.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(WITHOUT_ACTIVATION)
        self.daemon, self.address = _start_daemon(env, config=config)
        env["DBUS_SESSION_BUS_ADDRESS"] = self.address
        self._env = env
        self.launcher = subprocess.Popen(
            [LAUNCHER, "--launch-immediately"],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        wait_until(self._enable, 30, "at-spi-bus-launcher to take the accessibility switch")
        self.accessibility_address = wait_until(self._bus_address, 30, "at-spi-bus-launcher to name its bus")
        self._stopped = []

    def _dbus_send(self, *args):
        return subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus", *args],
            env=self._env,
            capture_output=True,
            text=True,
            timeout=10,
        )

    def _enable(self):
        if self.launcher.poll() is not None:
            raise AssertionError(f"at-spi-bus-launcher ended at start-up with exit code {self.launcher.returncode}")
        set_enabled = self._dbus_send(
            "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"
        )
        return set_enabled.returncode == 0

    def _bus_address(self):
        reply = self._dbus_send("org.a11y.Bus.GetAddress")
        if reply.returncode != 0 or '"' not in reply.stdout:
            return None
        return reply.stdout.split('"')[1]

    def stop_accessibility_bus(self):
        def daemon():
            if self.launcher.poll() is not None:
                raise AssertionError(f"at-spi-bus-launcher ended with exit code {self.launcher.returncode}")
            return _children(self.launcher.pid)

        self._stopped = wait_until(daemon, 30, f"the launcher's bus daemon at {self.accessibility_address}")
        for pid in self._stopped:
            os.kill(pid, signal.SIGSTOP)

    def close(self):
        # The launcher's bus daemon outlives a killed launcher: it goes first.
        for pid in set(self._stopped + _children(self.launcher.pid)):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
        for process in (self.launcher, self.daemon):
            process.kill()
            process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
