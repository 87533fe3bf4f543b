#pragma once

#include <QStringList>

// Before the toolkit starts: the session made fit for a window, or refused.

// Standard input, output and error, where closed, opened on /dev/null before
// anything else runs: else the first file or socket opened takes the number,
// and an X connection on descriptor 2 takes every warning as a request.
void OpenStandardDescriptors();

// SIGPIPE ignored (a launcher may leave standard error a pipe nobody reads);
// no display at all, or an open-file limit too low for the toolkit that
// cannot be raised: one sentence and exit code 1; unusable scale factors
// dropped, with a line each.
void PrepareSessionForWindow();

// The soft limit on open files raised towards wanted, as far as the hard
// limit lets it; returns the limit then in force.
long RaiseOpenFileLimit(long wanted);

// One round trip to the X display, so that a display that accepts and never
// answers is seen as such, not as the toolkit behind it. A display that
// refuses is left to the toolkit, which says why.
void ReachXDisplay();

// Qt's scale factors (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) that cannot
// make a window (not a number, not finite, so small that a screen outgrows
// Qt's coordinates, or so large that a window leaves X's) removed from the
// environment; for each, one line for standard error.
QStringList DropUnusableScaleFactors();
