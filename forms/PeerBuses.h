#pragma once

#include <QStringList>

// Before the toolkit starts: the message buses Qt would wait on. Qt reaches
// the session bus (for the desktop's settings, the input method and the
// screen reader) and the accessibility bus without a time limit of its own,
// so a bus that accepts and never answers keeps the window from ever coming.
// Each bus is asked once, with a deadline of a few hundred milliseconds; one
// that does not answer is taken out of this process's environment, so that
// Qt fails at once and goes on without it. For each, one line for standard
// error naming what the program goes without. Buses that answer, and buses
// that refuse (where Qt fails at once by itself), stay as they are.
QStringList AvoidSilentBuses();

// Once the X platform is up, before any window is made: the accessibility
// bus that the X display names (the root window's AT_SPI_BUS, set by the
// desktop's bus launcher), which Qt takes where no address is given, is
// asked the same way.
QStringList AvoidSilentAccessibilityBusOfDisplay();
