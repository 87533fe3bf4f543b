#pragma once

#include <QRect>

class QScreen;

// The part of a monitor that windows may take: its work area, or the whole
// monitor where the desktop reports a work area less than half of it across
// or down (empty, a sliver, or off the monitor), which no window fits in.
QRect UsableArea(const QScreen& screen);

// Whether the monitor's work area is the part that windows may take.
bool WorkAreaIsUsable(const QScreen& screen);
