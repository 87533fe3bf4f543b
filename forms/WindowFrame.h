#pragma once

#include <QMargins>
#include <optional>

class QWidget;

// The frame a window manager draws around a top-level window, read from the
// X server itself (_NET_FRAME_EXTENTS), since Qt's own frame margins can stay
// at zero when they were asked before the window manager framed the window.
// Nothing where the window is not on X11 or the manager says nothing.
std::optional<QMargins> FrameExtents(QWidget& window);

// Asks the window manager, before the window is shown, which frame it will
// draw around it (_NET_REQUEST_FRAME_EXTENTS), and waits briefly for the
// answer.
std::optional<QMargins> RequestFrameExtents(QWidget& window);
