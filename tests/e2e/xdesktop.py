"""An X server of the test's own, read and driven through the X protocol.

Windows are found and measured with python3-xlib; keys and clicks go in as
real input through XTEST (xdotool), so that the program sees what a person
would type.
"""

import contextlib
import dataclasses
import os
import subprocess
import time

from Xlib import X, XK, Xatom, display, error
from Xlib.protocol import event as xevent

import tools
from waiting import wait_for_readable, wait_until

TITLE = "Tenkaro-13"


@dataclasses.dataclass(frozen=True)
class Geometry:
    """A window's client area on the screen, and its frame's extents around it."""

    x: int
    y: int
    width: int
    height: int
    frame_left: int = 0
    frame_right: int = 0
    frame_top: int = 0
    frame_bottom: int = 0

    @property
    def size(self):
        return (self.width, self.height)

    @property
    def frame_centre(self):
        """The centre of the frame: the client area grown by the extents."""
        left = self.x - self.frame_left
        top = self.y - self.frame_top
        width = self.width + self.frame_left + self.frame_right
        height = self.height + self.frame_top + self.frame_bottom
        return (left + width / 2, top + height / 2)

    def frame_centre_within(self, point, pixels):
        cx, cy = self.frame_centre
        return (cx - point[0]) ** 2 + (cy - point[1]) ** 2 <= pixels**2


# Display numbers for the tests' own servers: above those that sway's Xwayland
# can take (wlroots looks at :0 to :32 alone, and finds none free where many
# servers run at once), spread by process so that parallel runs seldom meet.
FIRST_DISPLAY = 100
DISPLAY_SPREAD = 800
DISPLAY_TRIES = 50
RESEND_INTERVAL = 0.5  # seconds between requests to a window manager that may have dropped one


def start_display_server(command, log_path, timeout=30):
    """Starts an X server on a free display of 100 and up; returns (process, ":N").

    The server writes its number to -displayfd once it takes connections; one
    whose display another server holds ends at once, and the next number is tried."""
    first = FIRST_DISPLAY + (os.getpid() * 37) % DISPLAY_SPREAD
    for number in range(first, first + DISPLAY_TRIES):
        started = _start_on_display(command, number, log_path, timeout)
        if started:
            return started
    raise AssertionError(f"{command[0]} found no free display from :{first} to :{number}; see {log_path}")


def _start_on_display(command, number, log_path, timeout):
    """(process, ":N") once the server runs on display N; None where it ended at start-up."""
    read_end, write_end = os.pipe()
    with open(log_path, "ab") as log:
        process = subprocess.Popen(
            [command[0], f":{number}", "-displayfd", str(write_end), *command[1:]],
            pass_fds=(write_end,),
            stdout=log,
            stderr=log,
            stdin=subprocess.DEVNULL,
        )
    os.close(write_end)
    told = b""
    deadline = time.monotonic() + timeout
    try:
        while not told.endswith(b"\n"):
            if not wait_for_readable(read_end, deadline):
                process.kill()
                process.wait()
                raise AssertionError(f"{command[0]} gave no display number in {timeout} s; see {log_path}")
            chunk = os.read(read_end, 16)
            if not chunk:  # the display is taken, or the server cannot start at all
                process.wait()
                return None
            told += chunk
    finally:
        os.close(read_end)
    return process, ":" + told.decode().strip()


def end_server(process, timeout=30):
    """Ends an X server by SIGTERM, so that it removes its socket and lock file.

    A killed one leaves /tmp/.X11-unix/XN behind, owned by root: another user's
    server (sway's Xwayland, run as nobody) can then never take that display."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout)
        except subprocess.TimeoutExpired:
            process.kill()
    process.wait()


class XSession:
    """An X server (Xvfb, Xorg, Xwayland) and, if asked, openbox on it."""

    def __init__(self, name, server, work_dir, keep_env=()):
        self.name = name
        self.server = server  # None where another process owns the server
        self.work_dir = work_dir
        self.wm = None
        self.connection = display.Display(name)
        self.root = self.connection.screen().root
        self._children = []
        self._clipboard = None

    # --- the session's processes
    def env(self, **extra):
        """The environment for a client of this display."""
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        env["DISPLAY"] = self.name
        env.update(extra)
        return env

    def run(self, *command, **kwargs):
        return subprocess.run(command, env=self.env(), check=True, timeout=30, **kwargs)

    def spawn(self, *command, **kwargs):
        process = subprocess.Popen(command, env=self.env(), **kwargs)
        self._children.append(process)
        return process

    def start_openbox(self):
        tools.require("openbox")
        self.prime_keyboard()
        log = open(os.path.join(self.work_dir, "openbox.log"), "ab")
        self.wm = self.spawn("openbox", "--sm-disable", stdout=log, stderr=log)
        log.close()
        self._wait_for_the_wm("openbox")
        # openbox drops the events that come before its event loop runs, a
        # program's MapRequest too: the program starts once openbox answers.
        self.wm_caught_up()

    def start_i3(self, config):
        """i3 with the config file given (its IPC socket named there)."""
        tools.require("i3", "i3-msg")
        self.prime_keyboard()
        log = open(os.path.join(self.work_dir, "i3.log"), "ab")
        self.wm = self.spawn("i3", "-c", str(config), stdout=log, stderr=log)
        log.close()
        self._wait_for_the_wm("i3")
        self.wm_caught_up()

    def _wait_for_the_wm(self, name):
        check = self.atom("_NET_SUPPORTING_WM_CHECK")

        def managing():
            if self.wm.poll() is not None:
                raise AssertionError(f"{name} ended at start-up")
            redirected = self.root.get_attributes().all_event_masks & X.SubstructureRedirectMask
            return redirected and self.root.get_full_property(check, Xatom.WINDOW) is not None

        wait_until(managing, 30, f"{name} to manage the screen")

    def prime_keyboard(self):
        """Sends one harmless key (Shift) through XTEST, before any window manager runs.

        The first XTEST key on a server switches the core keyboard over to the XTEST
        device, and the switch tells every client the keyboard mapping changed. openbox
        answers that by dropping and grabbing its key bindings anew: a binding key pressed
        in that gap (say the F4 of Alt+F4, when it is a test's first key) goes to the
        focused window instead. Switched here, no later key starts such a gap. xdotool
        exits only after its XCloseDisplay has synced, so the switch is done on return."""
        self.xdotool("key", "shift")

    def wm_caught_up(self, timeout=30):
        """Waits until the window manager has handled every event it had before now.

        It answers _NET_REQUEST_FRAME_EXTENTS for a window of ours in the order of its
        events, so its answer means it has taken in what came before (a mapping change,
        say). openbox drops what comes while it starts up: the request goes again each
        half second until the answer comes."""
        watcher = display.Display(self.name)
        try:
            root = watcher.screen().root
            probe = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, event_mask=X.PropertyChangeMask)
            extents = watcher.intern_atom("_NET_FRAME_EXTENTS")
            request = xevent.ClientMessage(
                window=probe, client_type=watcher.intern_atom("_NET_REQUEST_FRAME_EXTENTS"), data=(32, [0, 0, 0, 0, 0])
            )
            deadline = time.monotonic() + timeout
            while time.monotonic() < deadline:
                root.send_event(request, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
                watcher.sync()
                again = min(deadline, time.monotonic() + RESEND_INTERVAL)
                while wait_for_readable(watcher.fileno(), again) or watcher.pending_events():
                    while watcher.pending_events():
                        event = watcher.next_event()
                        if event.type == X.PropertyNotify and event.atom == extents:
                            return
            raise AssertionError(f"waited {timeout} s in vain for the window manager to answer")
        finally:
            with contextlib.suppress(Exception):
                watcher.close()

    def stop(self):
        for process in reversed(self._children):
            if process.poll() is None:
                process.kill()
            process.wait()
        self._children.clear()
        with contextlib.suppress(Exception):
            self.connection.close()
        if self.server is not None:
            end_server(self.server)

    # --- reading the screen
    def atom(self, name):
        return self.connection.intern_atom(name)

    def window(self, wid):
        return self.connection.create_resource_object("window", wid)

    def prop(self, wid, name, kind=X.AnyPropertyType):
        """A property's value list, or None where the window or the property is not there."""
        try:
            reply = self.window(wid).get_full_property(self.atom(name), kind)
        except error.XError:
            return None
        return None if reply is None else reply.value

    def title(self, wid):
        value = self.prop(wid, "_NET_WM_NAME")
        if value is None:
            value = self.prop(wid, "WM_NAME")
        if value is None:
            return None
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def viewable_windows(self, title=TITLE):
        """The viewable windows of this title, in the order of the tree (bottom first)."""
        found = []

        def walk(window):
            try:
                children = window.query_tree().children
            except error.XError:
                return
            for child in children:
                try:
                    viewable = child.get_attributes().map_state == X.IsViewable
                except error.XError:
                    continue
                if not viewable:
                    continue
                if self.title(child.id) == title:
                    found.append(child.id)
                walk(child)

        walk(self.root)
        return found

    def transient_for(self, wid):
        value = self.prop(wid, "WM_TRANSIENT_FOR", Xatom.WINDOW)
        return value[0] if value else None

    def geometry(self, wid):
        """The client area in root coordinates, with _NET_FRAME_EXTENTS if a window manager set them."""
        window = self.window(wid)
        size = window.get_geometry()
        origin = window.translate_coords(self.root, 0, 0)
        extents = self.prop(wid, "_NET_FRAME_EXTENTS", Xatom.CARDINAL) or (0, 0, 0, 0)
        return Geometry(-origin.x, -origin.y, size.width, size.height, *extents)

    def wm_class(self, wid):
        value = self.prop(wid, "WM_CLASS", Xatom.STRING)
        return tuple(value.decode().rstrip("\0").split("\0")) if value else ()

    def icon_sizes(self, wid):
        """The (width, height) of each image in _NET_WM_ICON."""
        data = list(self.prop(wid, "_NET_WM_ICON", Xatom.CARDINAL) or ())
        sizes = []
        while len(data) >= 2:
            width, height = data[0], data[1]
            sizes.append((width, height))
            data = data[2 + width * height :]
        return sizes

    @property
    def reports_active_window(self):
        """Whether a window manager here names the active window (_NET_ACTIVE_WINDOW)."""
        return self.wm is not None

    def has_input_focus(self, wid):
        """Whether the X input focus is on the window or inside it."""
        focus = self.connection.get_input_focus().focus
        while hasattr(focus, "id") and focus.id not in (wid, self.root.id):
            try:
                focus = focus.query_tree().parent
            except error.XError:
                return False
        return getattr(focus, "id", None) == wid

    def active_window(self):
        value = self.prop(self.root.id, "_NET_ACTIVE_WINDOW", Xatom.WINDOW)
        return value[0] if value else None

    def set_root_cardinals(self, name, values):
        self.root.change_property(self.atom(name), Xatom.CARDINAL, 32, list(values))
        self.connection.sync()

    # --- acting on windows as another client would
    def activate(self, wid):
        """Asks the window manager to activate the window, or focuses it where there is none."""
        if self.wm is None:
            self.window(wid).set_input_focus(X.RevertToParent, X.CurrentTime)
        else:
            message = xevent.ClientMessage(
                window=self.window(wid),
                client_type=self.atom("_NET_ACTIVE_WINDOW"),
                data=(32, [2, X.CurrentTime, 0, 0, 0]),
            )
            mask = X.SubstructureRedirectMask | X.SubstructureNotifyMask
            self.root.send_event(message, event_mask=mask)
        self.connection.sync()

    def ask_to_close(self, wid):
        """WM_DELETE_WINDOW, as a window manager sends it when the user closes the window."""
        message = xevent.ClientMessage(
            window=self.window(wid),
            client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]),
        )
        self.window(wid).send_event(message)
        self.connection.sync()

    def unmap(self, wid):
        self.window(wid).unmap()
        self.connection.sync()

    def destroy(self, wid):
        self.window(wid).destroy()
        self.connection.sync()

    def move(self, wid, x, y):
        self.xdotool("windowmove", str(wid), str(x), str(y))

    # --- input, through XTEST
    def xdotool(self, *args):
        tools.require("xdotool")
        self.run("xdotool", *args)

    def press(self, *keys):
        """Key presses by X key name ("Tab", "ctrl+v"); modifiers held by the user are let go."""
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "20", text)

    def click(self, x, y, button=1):
        self.xdotool("mousemove", str(x), str(y), "click", str(button))

    def screenshot(self, path, crop=None):
        tools.require("import")
        command = ["import", "-window", "root"]
        if crop:
            command += ["-crop", crop]
        self.run(*command, path)

    @contextlib.contextmanager
    def watching_keys(self, wid):
        """A watch on the key presses the window itself receives (a grabbed key never comes)."""
        watcher = KeyWatcher(self.name, wid)
        try:
            yield watcher
        finally:
            watcher.close()

    # --- maps: what a negative check waits on
    @contextlib.contextmanager
    def watching_maps(self):
        """A watch on windows mapped anywhere on the screen from now on (MapNotify on the root's substructure, frames included)."""
        watcher = MapWatcher(self.name)
        try:
            yield watcher
        finally:
            watcher.close()

    # --- the clipboard
    @property
    def clipboard(self):
        if self._clipboard is None:
            self._clipboard = Clipboard(self)
        return self._clipboard


class MapWatcher:
    """MapNotify events on the root's substructure, read on a connection of its own."""

    def __init__(self, name):
        self.connection = display.Display(name)
        self.connection.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.connection.sync()

    def next_map(self, deadline):
        """True at the next MapNotify before the deadline (monotonic), else False."""
        while True:
            while self.connection.pending_events():
                if self.connection.next_event().type == X.MapNotify:
                    return True
            if not wait_for_readable(self.connection.fileno(), deadline):
                return False
            self.connection.pending_events()  # reads what arrived

    def no_map_for(self, seconds, matters=lambda: True):
        """True when, for `seconds`, no window maps for which matters() holds."""
        deadline = time.monotonic() + seconds
        while self.next_map(deadline):
            if matters():
                return False
        return True

    def close(self):
        with contextlib.suppress(Exception):
            self.connection.close()


class KeyWatcher:
    """Key presses delivered to one window, read on a connection of its own.

    Every client may select key events on a window; a key that another client has
    grabbed (openbox's Alt+F4) is reported to that client alone."""

    def __init__(self, name, wid):
        self.connection = display.Display(name)
        self.connection.create_resource_object("window", wid).change_attributes(event_mask=X.KeyPressMask)
        self.connection.sync()

    def received(self, keysym_name):
        """Whether the window has received a press of the key since the last call.

        Call it once the keys were sent (xdotool has returned): the round trip of sync()
        then brings every event the server made before it."""
        keycode = self.connection.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        self.connection.sync()
        seen = False
        while self.connection.pending_events():
            event = self.connection.next_event()
            seen = seen or (event.type == X.KeyPress and event.detail == keycode)
        return seen

    def close(self):
        with contextlib.suppress(Exception):
            self.connection.close()


class Clipboard:
    """The X selections, through xclip: set by a process the test owns, read back with a deadline."""

    def __init__(self, session):
        tools.require("xclip")
        self.session = session

    def owner(self, selection="CLIPBOARD"):
        owner = self.session.connection.get_selection_owner(self.session.atom(selection))
        return getattr(owner, "id", owner)

    def put(self, data, selection="clipboard", target=None):
        """Offers data (bytes) on the selection and waits until the server names its new owner."""
        before = self.owner(selection.upper())
        command = ["xclip", "-quiet", "-selection", selection]
        if target:
            command += ["-target", target]
        process = self.session.spawn(
            *command, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL
        )
        process.stdin.write(data)
        process.stdin.close()
        return wait_until(
            lambda: (self.owner(selection.upper()) not in (0, before)) and self.owner(selection.upper()),
            30,
            f"xclip to own the {selection} selection",
        )

    def read(self, selection="clipboard"):
        """The selection's text; empty where the owner does not answer in time."""
        try:
            result = subprocess.run(
                ["xclip", "-o", "-selection", selection],
                env=self.session.env(),
                capture_output=True,
                timeout=5,
            )
        except subprocess.TimeoutExpired:
            return ""
        return result.stdout.decode("utf-8", "replace")

    def after(self, action):
        """What the program puts on the clipboard in answer to action()."""
        ours = self.put(b"")
        action()
        wait_until(lambda: self.owner() not in (0, ours), 30, "the program to take the clipboard")
        return wait_until(self.read, 30, "the clipboard's text")
