"""The program read as assistive technology reads it: through AT-SPI.

The test process runs a private session bus; the bus launcher and registry
come up on it by D-Bus activation, and the program, started with Qt's bridge
on, registers there. Widgets are found by role and accessible name.
"""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time

import pytest

import tools
from waiting import wait_for_readable

BUS_ADDRESS_WITHIN = 30  # seconds for dbus-daemon to say where it listens

_pyatspi = None


def pyatspi():
    global _pyatspi
    if _pyatspi is None:
        try:
            import pyatspi as module
        except ImportError:
            pytest.fail("pyatspi not found: install the Debian package python3-pyatspi", pytrace=False)
        _pyatspi = module
    return _pyatspi


class AccessibilityBus:
    """A private session bus for this test run, with AT-SPI on it."""

    def __init__(self):
        tools.require("dbus-daemon")
        if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
            pytest.fail("at-spi-bus-launcher not found: install the Debian package at-spi2-core", pytrace=False)
        # No DISPLAY for the bus: the launcher it starts then outlives each test's X server.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        # The bus launcher puts the accessibility bus's socket in a fixed place
        # under XDG_RUNTIME_DIR: a folder of this run's own keeps runs apart.
        self.runtime_dir = tempfile.mkdtemp(prefix="a11y-")
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        self.daemon = subprocess.Popen(
            ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
            stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL,
            env=env,
        )
        self.address = self._address_line().decode().strip()
        if not self.address:
            self.close()
            pytest.fail(f"dbus-daemon gave no address for the session bus within {BUS_ADDRESS_WITHIN} s", pytrace=False)
        # libatspi finds the accessibility bus through this, at import.
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = self.address
        os.environ.pop("AT_SPI_BUS_ADDRESS", None)
        self.desktop = pyatspi().Registry.getDesktop(0)

    def _address_line(self):
        """The daemon's first line, or what came of it by the deadline."""
        told = b""
        deadline = time.monotonic() + BUS_ADDRESS_WITHIN
        fd = self.daemon.stdout.fileno()
        while not told.endswith(b"\n") and wait_for_readable(fd, deadline):
            chunk = os.read(fd, 256)
            if not chunk:  # the daemon ended
                break
            told += chunk
        return told if told.endswith(b"\n") else b""

    def client_env(self):
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def application(self, pid):
        """The accessible application of the process, or None until it has registered."""
        _dispatch()
        with contextlib.suppress(Exception):
            for app in self.desktop:
                if app is not None and app.get_process_id() == pid:
                    return app
        return None

    def close(self):
        self.daemon.kill()
        self.daemon.wait()
        shutil.rmtree(self.runtime_dir, ignore_errors=True)


def _dispatch():
    """Lets libatspi take in the signals that keep its cache current."""
    from gi.repository import GLib

    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def children(accessible):
    with contextlib.suppress(Exception):
        accessible.clear_cache()
    try:
        return [child for child in accessible if child is not None]
    except Exception:
        return []


def find(root, role=None, name=None):
    """The first accessible under root (depth first) of that role name ("text", "frame") and name."""
    for child in children(root):
        try:
            matches = (role is None or child.getRoleName() == role) and (name is None or child.name == name)
        except Exception:
            continue
        if matches:
            return child
        found = find(child, role, name)
        if found is not None:
            return found
    return None


def find_all(root, role):
    found = []
    for child in children(root):
        with contextlib.suppress(Exception):
            if child.getRoleName() == role:
                found.append(child)
            found.extend(find_all(child, role))
    return found


def has_state(accessible, state_name):
    state = getattr(pyatspi(), "STATE_" + state_name.upper())
    try:
        accessible.clear_cache()
        return accessible.getState().contains(state)
    except Exception:
        return False


def text(accessible):
    """The whole text, through the Text interface."""
    interface = accessible.queryText()
    return interface.getText(0, -1)


def selected_text(accessible):
    interface = accessible.queryText()
    if interface.getNSelections() == 0:
        return ""
    start, end = interface.getSelection(0)
    return interface.getText(start, end)


def focused(root):
    """The accessible with the keyboard focus under root, or None."""
    for child in children(root):
        if has_state(child, "focused"):
            return child
        found = focused(child)
        if found is not None:
            return found
    return None


# The boundaries of a screen reader's text requests, by AT-SPI's names. Qt's
# bridge has no GetStringAtOffset (readers fall back to these when it fails).
BOUNDARIES = ("CHAR", "WORD_START", "WORD_END", "SENTENCE_START", "SENTENCE_END", "LINE_START", "LINE_END")


def _asked(what, call, *args):
    """call(*args); a request that brings an error or no answer within libatspi's bound fails, named."""
    try:
        return call(*args)
    except Exception as failure:
        raise AssertionError(f"{what} brought no answer: {failure}") from None


def reader_requests(accessible, offsets):
    """What the text answers to every request a screen reader makes at each offset:
    {(request, boundary, offset): (text, start, end)}; attribute runs as
    (None, start, end), with and without the defaults."""
    text = _asked("Text", accessible.queryText)
    answers = {}
    for offset in offsets:
        for boundary in BOUNDARIES:
            kind = getattr(pyatspi(), "TEXT_BOUNDARY_" + boundary)
            for request, call in (
                ("GetTextAtOffset", text.getTextAtOffset),
                ("GetTextBeforeOffset", text.getTextBeforeOffset),
                ("GetTextAfterOffset", text.getTextAfterOffset),
            ):
                answers[request, boundary, offset] = tuple(
                    _asked(f"{request}({offset}, {boundary})", call, offset, kind)
                )
        for defaults in (False, True):
            _, start, end = _asked(f"GetAttributeRun({offset}, {defaults})", text.getAttributeRun, offset, defaults)
            answers["GetAttributeRun", defaults, offset] = (None, start, end)
        _asked(f"GetAttributes({offset})", text.getAttributes, offset)
        _asked(f"GetCharacterAtOffset({offset})", text.getCharacterAtOffset, offset)
        _asked(f"GetCharacterExtents({offset})", text.getCharacterExtents, offset, pyatspi().DESKTOP_COORDS)
    _asked("GetDefaultAttributes", text.getDefaultAttributes)
    _asked("CaretOffset", lambda: text.caretOffset)
    _asked("GetNSelections", text.getNSelections)
    return answers
