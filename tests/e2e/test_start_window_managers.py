"""A start that has finished is never ended: a window that a window manager
keeps unmapped, or that i3 puts on a workspace nobody looks at, gets no paint
for as long as that lasts, and the program lives on past its bound. A window
manager that maps, taking over, gets the window; so does the user going to the
workspace. Either way the window computes and closes as always."""

import json
import subprocess
import time

import fakex
from program import START_TIMEOUT
from startup import RELEASE_BOUND, SANITIZED_BOUND, SENTENCE_MARGIN, WATCHDOG_T, computes_and_closes, own_lines
from waiting import wait_until

HIDDEN_WORKSPACE = "9"
I3_CONFIG = """\
font pango:DejaVu Sans 8
ipc-socket {socket}
assign [title="^Tenkaro-13$"] {workspace}
bindsym Mod1+F4 kill
"""


def lives_past_the_bound(app, started):
    """Waits until T + 2 s after `started`; fails as soon as the program ends."""
    wait_until(
        lambda: app._alive() and time.monotonic() >= started + WATCHDOG_T + SENTENCE_MARGIN + 1,
        WATCHDOG_T + SENTENCE_MARGIN + 10,
        "the bound to pass",
    )


def test_window_manager_that_never_maps_then_one_that_does(program, x_server, buses, release_build):
    session = x_server(wm=None)
    never = buses(fakex.NeverMappingWindowManager, session.name)
    started = time.monotonic()
    app = program(session=session)
    never.wait_for_a_map_request(START_TIMEOUT)
    lives_past_the_bound(app, started)
    assert app.windows() == [], "the window manager kept the window unmapped"

    never.close()
    session.start_openbox()
    taken_over = time.monotonic()
    bound = RELEASE_BOUND if release_build else SANITIZED_BOUND
    app.wait(app.windows, "the window under the window manager that maps", timeout=bound)
    shown_after = time.monotonic() - taken_over
    computes_and_closes(app)
    assert own_lines(app.stderr_lines()) == [], f"shown {shown_after:.1f} s after openbox took over"


def i3_tree(session, socket):
    reply = subprocess.run(
        ["i3-msg", "-s", str(socket), "-t", "get_tree"], env=session.env(), capture_output=True, text=True, timeout=10
    )
    return json.loads(reply.stdout) if reply.returncode == 0 else None


def workspace_of(tree, title):
    """The name of the workspace that holds a window of this title, or None."""

    def walk(node, workspace):
        if node.get("type") == "workspace":
            workspace = node.get("name")
        if node.get("window") and (node.get("window_properties") or {}).get("title") == title:
            return workspace
        for child in node.get("nodes", []) + node.get("floating_nodes", []):
            found = walk(child, workspace)
            if found:
                return found
        return None

    return walk(tree, None) if tree else None


def test_window_on_a_hidden_i3_workspace_lives_on(program, x_server, tmp_path):
    session = x_server(wm=None)
    socket = tmp_path / "i3-ipc"
    config = tmp_path / "i3.config"
    config.write_text(I3_CONFIG.format(socket=socket, workspace=HIDDEN_WORKSPACE))
    session.start_i3(config)
    started = time.monotonic()
    app = program(session=session)
    wait_until(
        lambda: app._alive() and workspace_of(i3_tree(session, socket), "Tenkaro-13") == HIDDEN_WORKSPACE,
        START_TIMEOUT,
        f"i3 to put the window on workspace {HIDDEN_WORKSPACE}",
    )
    lives_past_the_bound(app, started)
    assert app.windows() == [], "the workspace stayed hidden"

    session.run("i3-msg", "-s", str(socket), "workspace", HIDDEN_WORKSPACE, stdout=subprocess.DEVNULL)
    computes_and_closes(app)
    assert own_lines(app.stderr_lines()) == []
