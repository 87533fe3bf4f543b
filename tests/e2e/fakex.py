"""X peers that stop a start-up: a server that stops after the first round
trip, and a window manager that never maps.

    proxy = FreezingDisplay(session.name)   # proxy.name: ":N", for DISPLAY
    wm = NeverMappingWindowManager(session.name)
"""

import contextlib
import os
import socket
import struct
import threading
import time

from Xlib import X, display

from waiting import wait_for_readable, wait_until

X_SOCKETS = "/tmp/.X11-unix"
FIRST_FREE_DISPLAY = 900
LOOK_AGAIN = 0.1  # seconds: how often the window manager looks whether it is to stop


def free_display_number():
    number = FIRST_FREE_DISPLAY + os.getpid() % 50
    while os.path.exists(f"{X_SOCKETS}/X{number}") or os.path.exists(f"/tmp/.X{number}-lock"):
        number += 1
    return number


class FreezingDisplay:
    """A display in front of a real X server that forwards the first
    connection until the server has answered its setup and its first request,
    then forwards nothing more on any connection, as a server stopped (SIGSTOP)
    right after the first round trip: later connections are accepted and
    never answered."""

    def __init__(self, server_name):
        self.server_path = f"{X_SOCKETS}/X{server_name.lstrip(':')}"
        number = free_display_number()
        self.name = f":{number}"
        self.path = f"{X_SOCKETS}/X{number}"
        self._listener = socket.socket(socket.AF_UNIX)
        self._listener.bind(self.path)
        self._listener.listen(16)
        self._sockets = [self._listener]
        self.frozen = threading.Event()
        self._first = True
        threading.Thread(target=self._accept, name=f"freezing display {self.name}", daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            self._sockets.append(client)
            if self._first and not self.frozen.is_set():
                self._first = False
                server = socket.socket(socket.AF_UNIX)
                server.connect(self.server_path)
                self._sockets.append(server)
                threading.Thread(target=self._to_server, args=(client, server), daemon=True).start()
                threading.Thread(target=self._to_client, args=(server, client), daemon=True).start()
            # any other connection stays accepted and unread

    def _to_server(self, client, server):
        with contextlib.suppress(OSError):
            while not self.frozen.is_set():
                chunk = client.recv(65536)
                if not chunk or self.frozen.is_set():
                    return
                server.sendall(chunk)

    def _to_client(self, server, client):
        """Forwards the setup reply and what follows up to the end of the first reply, then freezes."""
        data = b""
        with contextlib.suppress(OSError):
            setup = _whole(server, data, 8, lambda d: 8 + 4 * struct.unpack_from("<H", d, 6)[0])
            if setup is None:
                return
            length, data = setup
            client.sendall(data[:length])
            data = data[length:]
            while True:  # events and errors (32 bytes each) until the first reply (type 1)
                message = _whole(server, data, 32, _message_length)
                if message is None:
                    return
                length, data = message
                client.sendall(data[:length])
                if data[0] == 1:
                    self.frozen.set()
                    return
                data = data[length:]

    def close(self):
        self.frozen.set()
        for sock in self._sockets:
            with contextlib.suppress(OSError):
                sock.shutdown(socket.SHUT_RDWR)
            sock.close()
        with contextlib.suppress(FileNotFoundError):
            os.unlink(self.path)


def _message_length(data):
    """An event or error is 32 bytes; a reply (type 1) 32 and four times its length field."""
    return 32 + (4 * struct.unpack_from("<I", data, 4)[0] if data[0] == 1 else 0)


def _whole(source, data, head, length_of):
    """(length, data) once data holds the whole message that length_of(its first `head` bytes) measures."""
    while len(data) < head:
        chunk = source.recv(65536)
        if not chunk:
            return None
        data += chunk
    length = length_of(data)
    while len(data) < length:
        chunk = source.recv(65536)
        if not chunk:
            return None
        data += chunk
    return length, data


class NeverMappingWindowManager:
    """Takes SubstructureRedirect on the root and never maps a window: every
    MapRequest is read and dropped. close() lets the screen go."""

    def __init__(self, name):
        self.connection = display.Display(name)
        root = self.connection.screen().root
        root.change_attributes(event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.connection.sync()
        self.map_requests = []  # the windows that asked to be mapped
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._drop_requests, name="never-mapping wm", daemon=True)
        self._thread.start()

    def _drop_requests(self):
        while not self._stop.is_set():
            while self.connection.pending_events():
                event = self.connection.next_event()
                if event.type == X.MapRequest:
                    self.map_requests.append(event.window.id)
            wait_for_readable(self.connection.fileno(), time.monotonic() + LOOK_AGAIN)

    def wait_for_a_map_request(self, timeout):
        return wait_until(lambda: self.map_requests, timeout, "a window to ask the window manager to map it")

    def close(self):
        self._stop.set()
        self._thread.join(5)
        with contextlib.suppress(Exception):
            self.connection.close()
