"""The program under test, started on a test's desktop, and what a test asks of it."""

import os
import subprocess

import accessibility as a11y
from waiting import wait_until

# Generous: under the sanitizers the program starts and answers several times slower.
START_TIMEOUT = 60
ANSWER_TIMEOUT = 30
CLOSE_TRIES = 3  # Alt+F4s that may reach the window itself instead of the window manager

RESULT = "Szög a FHP-tól"
STROKE = "Lökethossz"


class Program:
    """One run of the program. Its standard output and error go to one log file."""

    def __init__(
        self, path, session, bus, log_path, env, args=(), stdin="devnull", stdout="log", stderr="log", before_exec=None
    ):
        self.session = session
        self.env = env
        self.bus = bus  # None: read through X alone (for runs whose buses are broken on purpose)
        self.log_path = log_path
        self._main_window = None
        self._accessible = None
        self._fields = {}
        self._close_note = ""
        log = open(log_path, "wb")
        closed = []
        streams = {}
        keep = []
        for fd, (name, how) in enumerate((("stdin", stdin), ("stdout", stdout), ("stderr", stderr))):
            if how == "log":
                streams[name] = log
            elif how == "devnull":
                streams[name] = subprocess.DEVNULL
            elif how == "closed":
                closed.append(fd)
                streams[name] = subprocess.DEVNULL
            elif how == "broken-pipe":  # a pipe whose reading end nobody holds
                read_end, write_end = os.pipe()
                os.close(read_end)
                keep.append(write_end)
                streams[name] = write_end
            else:
                raise ValueError(f"{name}={how!r}: one of log, devnull, closed, broken-pipe")

        def in_the_child():
            for fd in closed:
                os.close(fd)
            if before_exec:
                before_exec()

        self.process = subprocess.Popen(
            [path, *args], env=env, preexec_fn=in_the_child if closed or before_exec else None, **streams
        )
        for fd in keep:
            os.close(fd)
        log.close()
        self.pid = self.process.pid

    # --- windows, through X
    def windows(self):
        """The program's viewable windows, main window first."""
        mine = [w for w in self.session.viewable_windows() if self._is_mine(w)]
        return sorted(mine, key=lambda w: self.session.transient_for(w) is not None)

    def _is_mine(self, wid):
        pid = self.session.prop(wid, "_NET_WM_PID")
        return pid is None or pid[0] == self.pid

    @property
    def main_window(self):
        if self._main_window is None:
            self._main_window = wait_until(
                lambda: self._alive() and next((w for w in self.windows() if not self.session.transient_for(w)), None),
                START_TIMEOUT,
                "the main window to show",
            )
        return self._main_window

    def message_box(self, timeout=ANSWER_TIMEOUT):
        """The message box over the main window, once it shows and has the keyboard."""
        main = self.main_window
        box = wait_until(
            lambda: next((w for w in self.windows() if w != main), None), timeout, "a message box to show"
        )
        wait_until(lambda: self._active_window(role="alert"), timeout, "the message box to take the keyboard")
        return box

    def wait_for_windows(self, count, timeout=ANSWER_TIMEOUT):
        """Waits until the program shows `count` windows (1: the message box has gone)."""
        return wait_until(lambda: len(self.windows()) == count, timeout, f"{count} window(s) of the program")

    def wait(self, predicate, what, timeout=ANSWER_TIMEOUT):
        return wait_until(predicate, timeout, what)

    def geometry(self, wid=None):
        return self.session.geometry(self.main_window if wid is None else wid)

    # --- the widgets, through AT-SPI
    def _application(self):
        """The program's accessible application, None until it has registered."""
        if self._accessible is None and self._alive():
            self._accessible = self.bus.application(self.pid)
        return self._accessible

    @property
    def application(self):
        if self.bus is None:
            raise AssertionError("this run is read through X alone: use copy(), not AT-SPI")
        return wait_until(self._application, START_TIMEOUT, "the program on the accessibility bus")

    def _active_window(self, role=None):
        application = self._application()
        for window in a11y.children(application) if application else ():
            if (role is None or window.getRoleName() == role) and a11y.has_state(window, "active"):
                return window
        return None

    def ready(self):
        """Waits until the main window shows, is active and has a focused box: keys then reach it."""
        main = self.main_window
        if self.session.wm is None:
            self.session.activate(main)
        if self.bus is None:
            wait_until(lambda: self.session.has_input_focus(main), START_TIMEOUT, "the window to have the keyboard")
        if self.session.reports_active_window:  # openbox
            wait_until(lambda: self.session.active_window() == main, START_TIMEOUT, "the window manager to activate the window")
        if self.bus is not None:
            wait_until(lambda: self._active_window(role="frame"), START_TIMEOUT, "the main window to become active")
            wait_until(self.focused_name, START_TIMEOUT, "a box of the main window to have the keyboard")
        return self

    def field(self, name):
        """The box of this accessible name in the main window."""
        if name not in self._fields:
            application = self.application
            self._fields[name] = wait_until(
                lambda: a11y.find(a11y.find(application, "frame") or application, "text", name),
                ANSWER_TIMEOUT,
                f"the box {name!r}",
            )
        return self._fields[name]

    def text_of(self, name):
        return a11y.text(self.field(name))

    def result_text(self):
        return self.text_of(RESULT)

    def wait_result(self, expected, timeout=ANSWER_TIMEOUT):
        """Waits until szog shows `expected`; fails with what it shows instead."""
        last = []

        def shows():
            last[:] = [self.result_text()]
            return last[0] == expected

        try:
            wait_until(shows, timeout, f"szog to show {expected!r}")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; it shows {last[0] if last else 'nothing readable'!r}") from None

    def selection(self, name):
        """The selected text of the box, through the Text interface ("" when none)."""
        return a11y.selected_text(self.field(name))

    def is_active(self):
        return self._active_window() is not None

    def focused_name(self):
        window = self._active_window()
        focus = window and a11y.focused(window)
        return focus.name if focus else None

    def expect_focus(self, name, timeout=ANSWER_TIMEOUT):
        wait_until(lambda: self.focused_name() == name, timeout, f"the keyboard focus in {name!r}")

    # --- input
    def press(self, *keys):
        self.session.press(*keys)

    def type(self, text):
        self.session.type(text)

    def copy(self, *keys):
        """Ctrl+C (or the keys given) in the focused control: what it puts on the clipboard."""
        return self.session.clipboard.after(lambda: self.press(*(keys or ("ctrl+c",))))

    def screenshot(self, path, crop=None):
        self.session.screenshot(path, crop)

    # --- the end
    def _alive(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with exit code {self.process.returncode}: {self.stderr_lines()}")
        return True

    def exit_code(self, timeout=ANSWER_TIMEOUT):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            shown = len(self.windows())
            main = self._main_window
            focus = main is not None and self.session.has_input_focus(main)
            raise AssertionError(
                f"the program still runs after {timeout} s, with {shown} window(s) shown,"
                f" the keyboard {'in' if focus else 'not in'} the main window{self._close_note};"
                f" it said {self.stderr_lines()}"
            ) from None

    def close(self):
        """Alt+F4, as a person closes the window; returns the exit code.

        Under a window manager Alt+F4 is its grabbed key, which the window never sees.
        Where the main window received the F4 itself, the key evidently never reached the
        window manager (it was between grabs): then, once the window manager has caught
        up, Alt+F4 goes again. A key the window manager took is never sent twice."""
        main = self.main_window
        if not self.session.reports_active_window:
            self.press("alt+F4")
            return self.exit_code()
        missed = 0
        with self.session.watching_keys(main) as keys:
            self.press("alt+F4")
            while keys.received("F4"):
                missed += 1
                if missed == CLOSE_TRIES:
                    raise AssertionError(f"Alt+F4 reached the window itself {missed} times, never the window manager")
                self.session.wm_caught_up()
                self.press("alt+F4")
        self._close_note = "; Alt+F4 went to the window manager" + (f" at try {missed + 1}" if missed else "")
        return self.exit_code()

    def stderr_lines(self):
        """What the program wrote (standard output and error share the log)."""
        with open(self.log_path, "rb") as log:
            return log.read().decode("utf-8", "replace").splitlines()

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
