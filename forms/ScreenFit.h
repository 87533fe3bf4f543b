#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

// A window always reaches a screen. A scale that the user gives Qt
// (QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, QT_FONT_DPI, the X resources'
// Xft.dpi) can make the window larger than its monitor, or put it wholly off
// it; such a scale is brought down to the largest at which the whole window,
// at its place, fits the part of the monitor that windows may take
// (UsableArea.h). Scales that fit are never touched: the program changes a
// scale only to bring an oversize one down.

// The room a window manager's frame takes beyond the window, in device pixels.
inline constexpr QSize kFrameAllowance{8, 32};

// The scale to use instead of ratio, for a window whose far corner (its place
// plus its size, from the work area's corner, in device-independent pixels)
// is extent, on a work area of area device pixels; nothing where it fits.
std::optional<double> FittingScale(QSize extent, QSize area, double ratio);

// Where the main window, about to be shown, cannot fit its screen: says one
// line on standard error, after the program's name, and starts the program again (the same
// executable and arguments) with a QT_SCALE_FACTOR that makes it fit. Once only: a start that this
// made leaves the scale as it is. Returns where nothing needs to change.
void FitToScreen(QWidget* window, char* const arguments[], const QString& program);
