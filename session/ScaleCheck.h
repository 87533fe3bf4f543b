#pragma once

#include <QStringList>

class QWidget;

// A scale the user sets is the user's, even where it makes the window larger
// than its screen: the window still opens at its designed place, and one line
// says so.

// The settings that give the scale, as NAME=value: QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI where set, then the X resources'
// Xft.dpi where the display has one.
QStringList ScaleSettings(const QByteArray& xResources);

// For the main window about to be shown: where it does not fit the part of
// its monitor that windows may take, at its place, one line on standard error
// names the settings that made it so large.
void SayWhereScaleOutgrowsScreen(const QWidget& window);
