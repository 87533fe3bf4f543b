#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Starts the toolkit by calling start, which makes the QApplication. What
// Qt says meanwhile is held and passed on once the window can open; where no
// window can (Qt's platform cannot start, or its screen cannot be painted
// on), one sentence says why instead, and the program ends with exit code 1.
void StartToolkit(const std::function<void()>& start);

// The platform Qt tries first ("xcb", "wayland", ...), as the environment
// chooses it.
QString FirstPlatform();

// Why Qt could not start its platform, as a person would name it, from the
// environment and what Qt said while it tried.
QString PlatformFailure(const QStringList& qtSaid);

// Why the started platform cannot show the window: no screen at all, or a
// screen whose colours Qt cannot paint with; nothing when it can.
std::optional<QString> ScreenFailure();
