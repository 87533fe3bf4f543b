#pragma once

#include <QString>

class QWidget;

// Has a screen reader speak a short text now, without moving the focus: a
// result written where the user is not. The text goes out as it is given, so
// announce only once it is on the screen, and never over a message box.
//
// Qt 6.8 and later send it as an announcement, spoken as it comes. Earlier Qt
// has no such event; there the window holds a hidden notification (never
// shown, so it paints nothing and takes no focus) that carries the text, and
// its showing tells the screen reader to read it, as it reads a desktop
// notification. The notification sits in a hidden status bar, so that the
// text is read alone, without the role's name before it.
void Announce(QWidget* source, const QString& text);
