"""What a screen reader hears: the angle announced once OK has written it,
the keyboard left where it was, a message box read before the angle, and
nothing announced for a failure report. Heard as a screen reader hears it,
through AT-SPI events on the test's accessibility bus. And what it reads:
every box answers every text request a reader makes, at once and right.

Qt 6.8 announces with an announcement event from the result box; Qt 6.4 has
none, and the program shows a notification object named with the text, in a
status bar."""

import re

import pytest

import accessibility as a11y
import qt
from program import RESULT, STROKE
from waiting import wait_until

ANNOUNCEMENT = "object:announcement"
SHOWING = "object:state-changed:showing"
BOXES = [(STROKE, "mm"), ("Hajtókar hossz", "mm"), ("Dugattyú a FHP-tól", "mm"), (RESULT, "fok")]
DISTANCE = BOXES[2][0]
HEARD_WITHIN = 30  # seconds, generous for the sanitizers
READ_WITHIN = 10_000  # milliseconds for one text request, generous for the sanitizers
LONG_PASTE = "1234567890" * 500  # as much as a box takes
NOTHING = ("", "empty")


class Listener:
    """The announcements the bus carries, in the order they arrive: (kind, source's name, text)."""

    def __init__(self, announcement_event):
        self.announcement_event = announcement_event
        self.heard = []
        a11y.pyatspi().Registry.registerEventListener(self._on_event, ANNOUNCEMENT, SHOWING)

    def _on_event(self, event):
        try:
            if event.type == ANNOUNCEMENT:
                self.heard.append((ANNOUNCEMENT, event.source.name, str(event.any_data)))
            elif event.type == SHOWING and event.detail1 == 1 and event.source.getRoleName() == "notification":
                # In a status bar, Orca reads it without its role's name.
                where = event.source.parent.getRoleName()
                self.heard.append((SHOWING, event.source.name, event.source.name if where == "status bar" else where))
        except Exception as failure:  # an object gone before it is read is heard all the same
            self.heard.append((event.type, None, repr(failure)))

    def texts(self):
        a11y._dispatch()
        return [text for _, _, text in self.heard]

    def expect(self, texts, what):
        """Waits until the announcements so far are `texts`, each the kind this Qt makes."""
        wait_until(lambda: len(self.texts()) >= len(texts), HEARD_WITHIN, what)
        assert self.texts() == texts, what
        for kind, source, text in self.heard:
            assert kind == self.announcement_event
            assert source == (RESULT if kind == ANNOUNCEMENT else text), "the announcement's source"

    def close(self):
        a11y.pyatspi().Registry.deregisterEventListener(self._on_event, ANNOUNCEMENT, SHOWING)


@pytest.fixture
def listener(program_path, accessibility_bus):
    """A screen reader's ears, open before the program starts: the program learns of them at start."""
    heard = Listener(ANNOUNCEMENT if qt.version(program_path) >= (6, 8, 0) else SHOWING)
    yield heard
    heard.close()


def units_heard(app):
    """How often each box's unit comes where a reader names the box by its accessible name
    (Orca 48) and where by its label (Orca 43), each followed by its description."""
    heard = []
    for name, unit in BOXES:
        box = app.field(name)
        labels = [
            relation.getTarget(i).name
            for relation in box.getRelationSet()
            if relation.getRelationType() == a11y.pyatspi().RELATION_LABELLED_BY
            for i in range(relation.getNTargets())
        ]
        for named in [box.name, *labels]:
            heard.append(re.findall(r"\w+", f"{named} {box.description}").count(unit))
    return heard


@pytest.mark.parametrize(
    "locale,tabs,focus,heard",
    [("C.UTF-8", 0, STROKE, "± 22.47 fok"), ("hu_HU.UTF-8", 2, DISTANCE, "± 22,47 fok")],
    ids=["C-from-loket", "hu_HU-from-tav"],
)
def test_enter_announces_the_angle(program, listener, locale, tabs, focus, heard):
    app = program(locale=locale).ready()
    assert units_heard(app) == [1, 1] * len(BOXES), "each box's unit once, by its name or by its label"
    if tabs:
        app.press(*["Tab"] * tabs)
    app.expect_focus(focus)
    app.press("Return")
    listener.expect([heard], "the angle announced")
    assert app.result_text() == heard.split()[1]
    assert app.focused_name() == focus, "the keyboard stays in the box it was in"
    assert app.close() == 0


def test_message_box_is_read_before_the_angle(program, listener):
    app = program().ready()
    app.press("Return")
    listener.expect(["± 22.47 fok"], "the defaults' angle announced")
    app.type("x")  # over loket's selected text
    app.press("Return")
    app.message_box()  # active on the bus: what came before it from the program has arrived
    assert listener.texts() == ["± 22.47 fok"], "nothing announced while the message box is up"
    app.press("Return")
    app.wait_for_windows(1)
    listener.expect(["± 22.47 fok", "± 22.47 fok"], "once the box is closed, the held stroke's angle announced")
    assert app.close() == 0


def test_failure_report_announces_nothing(program, listener):
    app = program().ready()
    app.press("Tab", "Tab")
    app.expect_focus(DISTANCE)
    app.type("70")  # beyond the stroke: no angle
    app.press("Return")
    app.message_box()
    assert "Invalid floating point operation." in app.copy(), "the failure reported"
    app.press("Return")
    app.wait_for_windows(1)
    # The next announcement comes after any the failure made, on the same connection.
    app.expect_focus(DISTANCE)
    app.press("ctrl+a")
    app.type("3")
    app.press("Return")
    listener.expect(["± 22.47 fok"], "only the angle after the failure announced")
    assert app.close() == 0


@pytest.fixture
def bounded_requests():
    """Each AT-SPI request of this file's test process answered within READ_WITHIN, or failed."""
    a11y.pyatspi().setTimeout(READ_WITHIN, READ_WITHIN)


def heard_as(answer):
    """An answer with no text and an empty range is nothing, wherever the range lies."""
    text, start, end = answer
    return NOTHING if text == "" and start == end else (text, start, end)


def items(text, boundary):
    """Where a reader's items of a text without spaces lie, as the box's caret moves by them:
    each character; as a word, a run of letters and digits or a mark alone (22, ., 47);
    the whole text as a sentence and as a line."""
    if boundary == "CHAR":
        return [(i, i + 1) for i in range(len(text))]
    if boundary.startswith("WORD"):
        return [match.span() for match in re.finditer(r"\w+|\W", text)]
    return [(0, len(text))] if text else []


def expected_answers(text, offsets):
    """At each offset the item there (at the end, the last word, sentence or line, but no
    character), the items beside it before and after, and one attribute run over the whole text."""
    expected = {}
    for o in offsets:
        for boundary in a11y.BOUNDARIES:
            spans = items(text, boundary)
            at = next((i for i, (start, end) in enumerate(spans) if start <= o < end), None)
            if at is None:  # the end
                at = len(spans) if boundary == "CHAR" else len(spans) - 1

            def item(i):
                return (text[spans[i][0] : spans[i][1]], *spans[i]) if 0 <= i < len(spans) else NOTHING

            expected["GetTextAtOffset", boundary, o] = item(at)
            expected["GetTextBeforeOffset", boundary, o] = item(at - 1)
            expected["GetTextAfterOffset", boundary, o] = item(at + 1)
        for defaults in (False, True):
            expected["GetAttributeRun", defaults, o] = (None, 0, len(text))
    return expected


def read_like_a_reader(app, name, text, offsets=None):
    """Every request a reader makes of the box at each offset (every one from 0 to the length unless given)."""
    offsets = range(len(text) + 1) if offsets is None else offsets
    app.wait(lambda: app.text_of(name) == text, f"the box {name!r} to hold {text[:20]!r}")
    answers = a11y.reader_requests(app.field(name), offsets)
    heard = {request: heard_as(answer) if answer[0] is not None else answer for request, answer in answers.items()}
    expected = expected_answers(text, offsets)
    wrong = {request: (heard[request], right) for request, right in expected.items() if heard[request] != right}
    assert not wrong, f"{name} holding {text[:20]!r}: answered (got, right) {dict(list(wrong.items())[:12])}"


def still_answers(app):
    """The program still takes keys and computes: a new stroke gives its angle."""
    app.expect_focus(STROKE)
    app.press("ctrl+a")
    app.type("70")
    app.press("Return")
    app.wait_result("21.49")
    read_like_a_reader(app, STROKE, "70")


def test_every_box_answers_every_text_request(program, bounded_requests):
    app = program().ready()
    for (name, _), text in zip(BOXES, ["65", "145", "3", ""]):
        read_like_a_reader(app, name, text)
    app.press("Return")
    app.wait_result("22.47")
    read_like_a_reader(app, RESULT, "22.47")
    still_answers(app)
    assert app.close() == 0


@pytest.mark.parametrize(
    "text,offsets",
    [("x", None), ("22.47", None), ("22,47", None), (LONG_PASTE, (0, 1, 2500, 4999, 5000))],
    ids=["letter", "point", "comma", "long-paste"],
)
def test_a_box_answers_every_text_request_for_what_it_holds(program, bounded_requests, text, offsets):
    app = program().ready()
    app.session.clipboard.put(text.encode())
    app.press("ctrl+a", "ctrl+v")
    read_like_a_reader(app, STROKE, text, offsets)
    still_answers(app)
    assert app.close() == 0
