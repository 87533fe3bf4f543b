#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Before the toolkit starts: the settings a user may give Qt that no window
// can be made with, and the sentence that names what failed when Qt cannot
// start or draw.

// Qt's scale factors (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS) that cannot
// make a window (not a number, not finite, so small that a screen outgrows
// Qt's coordinates, or so large that a window leaves X's) are removed from
// the environment; for each, one line for standard error. Sane values stay.
QStringList DropUnusableScaleFactors();

// The platform Qt tries first ("xcb", "wayland", ...), as the environment
// chooses it.
QString FirstPlatform();

// Why Qt could not start its platform, as a person would name it, from the
// environment and what Qt said while it tried.
QString PlatformFailure(const QStringList& qtSaid);

// Why the started platform cannot show the window: no screen at all, or a
// screen whose colours Qt cannot paint with; nothing when it can.
std::optional<QString> ScreenFailure();
