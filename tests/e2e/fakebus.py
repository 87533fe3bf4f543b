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

import dbuswire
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
        self.connections = 0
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
                        self.connections += 1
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


class _Peers:
    """A listening Unix socket whose connections each get a thread running serve(client)."""

    def __init__(self, path, backlog=16):
        self.path = str(path)
        self.address = f"unix:path={self.path}"
        self._server = socket.socket(socket.AF_UNIX)
        self._server.bind(self.path)
        self._server.listen(backlog)
        self._clients = []
        self._closed = threading.Event()
        self.connections = 0
        threading.Thread(target=self._accept, name=f"bus peer {self.path}", daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._server.accept()
            except OSError:
                return  # closed
            if self._closed.is_set():
                client.close()
                return
            self._clients.append(client)
            self.connections += 1
            threading.Thread(target=self._serve_quietly, args=(client, self.connections), daemon=True).start()

    def _serve_quietly(self, client, number):
        with contextlib.suppress(OSError, ValueError):
            self.serve(client, number)

    def serve(self, client, number):
        raise NotImplementedError

    def close(self):
        self._closed.set()
        with contextlib.suppress(OSError):
            self._server.shutdown(socket.SHUT_RDWR)  # wakes accept()
        self._server.close()
        for client in self._clients:
            with contextlib.suppress(OSError):
                client.shutdown(socket.SHUT_RDWR)
            client.close()
        with contextlib.suppress(FileNotFoundError):
            os.unlink(self.path)


class ScriptedBus(_Peers):
    """A bus that speaks the protocol and answers only the calls in `replies`
    (member name -> the string it returns). Every other call gets no answer,
    or with others="error" the error a bus gives for an unknown method. With
    flood=True it sends each client signals, as fast as the client reads,
    from the moment the authentication is done."""

    def __init__(self, path, replies, others="silent", flood=False):
        if others not in ("silent", "error"):
            raise ValueError(f"others={others!r}: silent or error")
        self.replies = dict(replies)
        self.others = others
        self.flood = flood
        self.calls = []  # the member of every call, as it came
        super().__init__(path)

    def serve(self, client, number):
        data = _authenticate(client)
        if data is None:
            return
        send = threading.Lock()
        if self.flood:
            threading.Thread(target=self._flood, args=(client, send), daemon=True).start()
        serial = 0
        while True:
            length = dbuswire.message_length(data)
            while length is None or len(data) < length:
                chunk = client.recv(65536)
                if not chunk:
                    return
                data += chunk
                length = dbuswire.message_length(data)
            message, data = data[:length], data[length:]
            kind, flags, call_serial, fields = dbuswire.read_header(message)
            if kind != dbuswire.METHOD_CALL:
                continue
            name = dbuswire.member(fields)
            self.calls.append(name)
            serial += 1
            destination = f":1.{number}"
            if name in self.replies:
                answer = dbuswire.method_return(serial, call_serial, destination, self.replies[name])
            elif self.others == "error" and not flags & dbuswire.NO_REPLY_EXPECTED:
                answer = dbuswire.error(
                    serial, call_serial, destination, "org.freedesktop.DBus.Error.UnknownMethod", f"no {name} here"
                )
            else:
                continue
            with send:
                client.sendall(answer)

    def _flood(self, client, send):
        serial = 1 << 20
        babble = "x" * 4000
        with contextlib.suppress(OSError):  # until the client leaves
            while not self._closed.is_set():
                serial += 1
                with send:
                    client.sendall(dbuswire.signal(serial, "Babble", babble))


def _authenticate(client):
    """Answers the client's authentication lines; what came after BEGIN, or None where it left."""
    data = b""
    while True:
        while b"\r\n" not in data:
            chunk = client.recv(4096)
            if not chunk:
                return None
            data += chunk
        line, _, data = data.partition(b"\r\n")
        answer = dbuswire.auth_answer(line.lstrip(b"\0"))
        if answer is None:
            return data
        client.sendall(answer)


class BusProxy(_Peers):
    """A socket in front of a real bus. delay: every answer of the bus reaches
    the client that many seconds after the bus sent it (a bus on a loaded
    machine). forwarded=N: only the first N connections reach the bus; the
    later ones are accepted and read, never answered."""

    def __init__(self, path, bus_address, delay=0.0, forwarded=None):
        if not bus_address.startswith("unix:path="):
            raise ValueError(f"{bus_address}: a unix:path= address")
        self.bus_path = bus_address.split("=", 1)[1].split(",")[0]
        self.delay = delay
        self.forwarded = forwarded
        self.delayed_answers = 0  # chunks of the bus's answers that were held back
        super().__init__(path)

    def serve(self, client, number):
        if self.forwarded is not None and number > self.forwarded:
            while client.recv(65536):
                pass
            return
        bus = socket.socket(socket.AF_UNIX)
        self._clients.append(bus)
        bus.connect(self.bus_path)
        threading.Thread(target=self._pump, args=(client, bus, 0.0), daemon=True).start()
        self._pump(bus, client, self.delay)

    def _pump(self, source, target, delay):
        with contextlib.suppress(OSError):
            while True:
                chunk = source.recv(65536)
                if not chunk:
                    break
                if delay:
                    self.delayed_answers += 1
                    if self._closed.wait(delay):  # held back, unless the proxy closes first
                        break
                target.sendall(chunk)
        with contextlib.suppress(OSError):
            target.shutdown(socket.SHUT_WR)


class FullBacklog:
    """A listening socket that never accepts, its queue of connections full:
    a daemon stopped with clients waiting. A blocking connect() there waits;
    a non-blocking one gets EAGAIN."""

    def __init__(self, path):
        self.path = str(path)
        self.address = f"unix:path={self.path}"
        self._server = socket.socket(socket.AF_UNIX)
        self._server.bind(self.path)
        self._server.listen(0)
        self._queued = []
        while True:
            waiting = socket.socket(socket.AF_UNIX)
            waiting.setblocking(False)
            try:
                waiting.connect(self.path)
            except BlockingIOError:
                waiting.close()
                break
            self._queued.append(waiting)
            if len(self._queued) > 64:
                raise AssertionError(f"the queue at {self.path} never filled")

    def close(self):
        for waiting in self._queued:
            waiting.close()
        self._server.close()
        with contextlib.suppress(FileNotFoundError):
            os.unlink(self.path)


class SilentTcpListener:
    """A TCP listener on the loopback that accepts and never answers, with the
    nonce file a nonce-tcp: address names."""

    def __init__(self, nonce_path):
        self._server = socket.socket(socket.AF_INET)
        self._server.bind(("127.0.0.1", 0))
        self._server.listen(16)
        self.port = self._server.getsockname()[1]
        with open(nonce_path, "wb") as nonce:
            nonce.write(os.urandom(16))
        self.address = f"nonce-tcp:host=127.0.0.1,port={self.port},noncefile={nonce_path}"
        self._clients = []
        threading.Thread(target=self._accept, name="silent tcp listener", daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._server.accept()
            except OSError:
                return
            self._clients.append(client)  # held open, never read

    def close(self):
        with contextlib.suppress(OSError):
            self._server.shutdown(socket.SHUT_RDWR)
        self._server.close()
        for client in self._clients:
            client.close()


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


class StoppedInputMethod:
    """A real ibus-daemon for the display, on a session bus of its own, stopped
    by SIGSTOP once its address file names it. Qt's ibus plugin finds it
    through that file under config_home ($XDG_CONFIG_HOME)."""

    def __init__(self, config_home, display):
        tools.require("ibus-daemon")
        self.config_home = str(config_home)
        self.runtime_dir = tempfile.mkdtemp(prefix="fakebus-ibus-")
        config = os.path.join(self.runtime_dir, "session.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(WITHOUT_ACTIVATION)
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "IBUS_ADDRESS", "IBUS_ADDRESS_FILE")}
        env.update(DISPLAY=display, XDG_CONFIG_HOME=self.config_home, XDG_CACHE_HOME=self.runtime_dir)
        self.bus, env["DBUS_SESSION_BUS_ADDRESS"] = _start_daemon(env, config=config)
        self.daemon = subprocess.Popen(
            ["ibus-daemon", "--single", "--panel=disable", "--emoji-extension=disable", "--cache=none"],
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        wait_until(self._named, 30, f"ibus-daemon to write its address under {self.config_home}/ibus/bus")
        os.kill(self.daemon.pid, signal.SIGSTOP)

    def _named(self):
        if self.daemon.poll() is not None:
            raise AssertionError(f"ibus-daemon ended at start-up with exit code {self.daemon.returncode}")
        folder = os.path.join(self.config_home, "ibus", "bus")
        for name in os.listdir(folder) if os.path.isdir(folder) else ():
            with open(os.path.join(folder, name), encoding="utf-8") as file:
                if f"IBUS_DAEMON_PID={self.daemon.pid}\n" in file.read():
                    return True
        return False

    def close(self):
        for process in (self.daemon, self.bus):
            process.kill()
            process.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)
