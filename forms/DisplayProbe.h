#pragma once

#include <QByteArray>
#include <chrono>

// Before the toolkit starts: whether the X display answers. libxcb waits on
// the server without a time limit of its own, so a display that accepts and
// never answers (a hung server, a peer that speaks no X) would hold the
// program without a window and without a word, for good.

// Connects to the X display (DISPLAY) on this thread and asks it one thing.
// Where that has not ended within the deadline, writes `unanswered` to
// standard error and ends the process with exit code 1. A display that
// refuses, or answers, is left to the toolkit.
void EndIfXDisplayIsSilent(std::chrono::seconds deadline, const QByteArray& unanswered);
