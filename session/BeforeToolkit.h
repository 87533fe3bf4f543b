#pragma once

// Before the toolkit starts: the session made fit for a window, or refused.
// SIGPIPE is ignored (a launcher may leave standard error a pipe nobody
// reads, and a warning written there must not end the program); a session
// with no display at all, or an open-file limit too low for the toolkit that
// cannot be raised, ends the program with one sentence and exit code 1; scale
// factors no window can be made with are dropped, with a line each.
void PrepareSessionForWindow();
