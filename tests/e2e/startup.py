"""How a start-up ends on a hostile desktop: the window within a bound, or the
watchdog's one sentence, exit code 1, within the program's bound T + 1 s.

    ended = start_outcome(app, started, release_build)
    ended.expect("window")        # or a stage: "display", "toolkit", "bridge", "paint", or several

The stages the program names, the variables it names with each, and its advice:"""

import re
import subprocess
import time

from test_hostile import result_after_enter
from waiting import wait_until

# The program's start-up bound T, in seconds, as its sentence gives it.
WATCHDOG_T = 15
# A finished start from its first line to a viewable window. Under the
# sanitizers, on a loaded machine, the gtk3 platform theme alone has taken 4 s.
RELEASE_BOUND = 2
SANITIZED_BOUND = 10
# The sentence comes at T after the start; the program's own start is a little later than ours.
SENTENCE_MARGIN = 1

WITHOUT_BRIDGE_AND_INPUT_METHOD = (
    "the screen reader and the input method, set AT_SPI_BUS_ADDRESS=unix:path=/dev/null QT_IM_MODULE=none"
)
STAGES = {
    "display": ("reaching the display", ("DISPLAY",), None),
    "toolkit": (
        "building the toolkit, where Qt waits on the input method and the session bus",
        ("DISPLAY", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_IM_MODULE", "DBUS_SESSION_BUS_ADDRESS"),
        "them, set QT_IM_MODULE=none DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null",
    ),
    "bridge": (
        "creating the window, where the fonts load and the accessibility bridge and the input method connect",
        (
            "FONTCONFIG_FILE",
            "DBUS_SESSION_BUS_ADDRESS",
            "AT_SPI_BUS_ADDRESS",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
            "QT_IM_MODULE",
        ),
        WITHOUT_BRIDGE_AND_INPUT_METHOD,
    ),
    "paint": (
        "waiting for the window's first paint, where the window manager, the accessibility bridge"
        " and the input method answer",
        ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_IM_MODULE"),
        WITHOUT_BRIDGE_AND_INPUT_METHOD,
    ),
}
# Where a start stalls on a bus that does not answer: wherever Qt first waits
# on it, as its theme or input method starts, as the accessibility bridge
# connects while the window is made, or from the event loop once the window is
# shown. Which comes first differs between Qt releases and from start to start.
ON_THE_BUSES = ("toolkit", "bridge", "paint")
SENTENCE = re.compile(r"Tenkaro-13: cannot open the window: after (\d+) s the start is still (.*)")
SANITIZER_REPORT = re.compile(r"runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer|SUMMARY: \w+Sanitizer")


def sentence(stage, env, bound=WATCHDOG_T):
    """The watchdog's sentence for the stage, naming what env sets of the stage's variables."""
    text, names, advice = STAGES[stage]
    settings = ", ".join(f"{name}={env[name]}" for name in names if env.get(name))
    return (
        f"Tenkaro-13: cannot open the window: after {bound} s the start is still {text}"
        + (f" ({settings})" if settings else "")
        + (f"; to start without {advice}" if advice else "")
        + "."
    )


def own_lines(lines):
    return [line for line in lines if line.startswith("Tenkaro-13:")]


class Outcome:
    """What a start came to: "window" (viewable after `took` seconds) or the
    stage its sentence names (the program ended after `took` seconds)."""

    def __init__(self, app, kind, took):
        self.app = app
        self.kind = kind
        self.took = took
        self.started = time.monotonic() - took
        print(f"the start came to {kind!r} after {took:.2f} s")  # shown with the row's report

    def _after(self):
        """What the program did after an unexpected window: where it ended within the bound, how and when."""
        if self.kind == "window":
            try:
                code = self.app.process.wait(WATCHDOG_T + SENTENCE_MARGIN + 5)
                return f"; then it ended with exit code {code} at {time.monotonic() - self.started:.1f} s"
            except subprocess.TimeoutExpired:
                return "; it runs on"
        return ""

    def expect(self, *accepted):
        """Fails unless the start ended in one of the accepted ways, as the program promises it."""
        if self.kind == "window" and "paint" in accepted and "window" not in accepted:
            # A window that maps and never paints: the start ends at the bound all the same.
            wait_until(
                lambda: self.app.process.poll() is not None or any(map(SENTENCE.match, self.app.stderr_lines())),
                WATCHDOG_T + SENTENCE_MARGIN + 5,
                "the sentence for a window that was never painted",
            )
            self.took = time.monotonic() - self.started
            self.kind = _stage(self.app)
        said = self.app.stderr_lines()
        if self.kind not in accepted:
            then = self._after()
            raise AssertionError(
                f"the start came to {self.kind!r} after {self.took:.1f} s, not {accepted}{then}: {self.app.stderr_lines()}"
            )
        assert not [line for line in said if SANITIZER_REPORT.search(line)], f"a sanitizer report: {said}"
        if self.kind in ("window", "runs on"):
            return self
        code = self.app.exit_code()
        assert code == 1, f"exit code {code}: {said}"
        expected = sentence(self.kind, self.app.env)
        assert own_lines(said) == [expected], f"{said}\nexpected only: {expected}"
        assert said[-1] == expected, f"nothing after the sentence: {said}"
        assert self.took <= WATCHDOG_T + SENTENCE_MARGIN, f"the sentence came after {self.took:.1f} s"
        return self


def start_outcome(app, started, release_build, buses_took=lambda: 0.0):
    """Waits until the program shows its window or ends (within T + 1 s of `started`, a monotonic time).

    buses_took(): the seconds the buses made the start wait, which the window's bound allows beside its own."""

    def ended():
        # The sentence counts when it is written: a process that holds much
        # memory takes a while longer to be gone.
        if app.process.poll() is not None or any(SENTENCE.match(line) for line in app.stderr_lines()):
            return "ended"
        return app.windows() and "window"

    how = wait_until(ended, WATCHDOG_T + SENTENCE_MARGIN + 5, "the window to show or the program to end")
    took = time.monotonic() - started
    if how == "window":
        bound = (RELEASE_BOUND if release_build else SANITIZED_BOUND) + buses_took()
        assert took <= bound, f"the window showed after {took:.1f} s, more than {bound:.1f} s: {app.stderr_lines()}"
        return Outcome(app, "window", took)
    return Outcome(app, _stage(app), took)


def runs_on_or_ends(app, started):
    """For a start whose window nobody can see: "runs on" where the program
    still runs T + 2 s after `started`, saying nothing of its own; else what it ended in."""
    past_the_bound = started + WATCHDOG_T + SENTENCE_MARGIN + 1
    wait_until(
        lambda: app.process.poll() is not None or time.monotonic() >= past_the_bound,
        WATCHDOG_T + SENTENCE_MARGIN + 5,
        "the program to end or to outlive its bound",
    )
    took = time.monotonic() - started
    if app.process.poll() is None:
        assert own_lines(app.stderr_lines()) == [], "a finished start says nothing"
        return Outcome(app, "runs on", took)
    return Outcome(app, _stage(app), took)


def _stage(app):
    """The stage the watchdog's sentence names, or what the program ended in without one."""
    found = [SENTENCE.match(line) for line in app.stderr_lines()]
    named = [key for match in found if match for key, (text, _, _) in STAGES.items() if match[2].startswith(text)]
    return named[0] if named else f"exit code {app.process.returncode} without the sentence"


def result_through_x(app, expected):
    """Enter, then szog's text copied through the X clipboard (no AT-SPI)."""
    app.press("Return", "Tab", "Tab", "Tab")  # to szog, selecting its text
    assert app.copy() == expected


def computes_and_closes(app):
    """The window of a start that finished: it takes the keyboard, computes and closes with exit code 0."""
    try:
        app.ready()
        if app.bus is None:
            result_through_x(app, "22.47")
        else:
            result_after_enter(app, "22.47")
    except AssertionError as failure:
        code = app.process.poll()
        ended = "it runs on" if code is None else f"it ended with exit code {code}"
        raise AssertionError(f"{failure}; {ended}: {app.stderr_lines()}") from None
    assert app.close() == 0, f"it said {app.stderr_lines()}"
