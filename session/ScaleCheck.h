#pragma once

#include <QStringList>

class QWidget;

// A scale the user sets is the user's, even where it makes the window larger
// than its screen: the window opens at its designed place all the same.

// The settings that give the scale, as NAME=value: QT_SCALE_FACTOR,
// QT_SCREEN_SCALE_FACTORS and QT_FONT_DPI where set, then the X resources'
// Xft.dpi where the display has one.
QStringList ScaleSettings(const QByteArray& xResources);

// Where the main window, about to be shown, does not fit the part of its
// monitor that windows may take, one line names the settings that made it so.
void SayWhereScaleOutgrowsScreen(const QWidget& window);
