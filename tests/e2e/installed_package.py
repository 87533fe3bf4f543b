"""The installed package on a fresh root: the window maps, Enter gives the
angle, Alt+F4 ends it with exit code 0.

Not one of the ctest files: scripts/check-package.sh runs it once it has
installed the package on a root of its own, with --program naming a starter
that enters that root. The run is read through X alone, as the test's
accessibility bus does not reach into the root.
"""


def test_installed_program_answers_and_closes(program):
    app = program(accessible=False).ready()
    assert app.geometry().size == (364, 359), "client area"
    app.press("Return", "Tab", "Tab", "Tab")  # the defaults' angle, then to szog, selecting its text
    assert app.copy() == "22.47", "defaults then Enter, copied"
    assert app.close() == 0, f"Alt+F4 ends the program with exit code 0; it said {app.stderr_lines()}"
