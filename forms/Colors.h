#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// The colour a design names: a fixed one such as "clMaroon", or a system
// colour such as "clBtnFace" taken from the application's palette. An unknown
// name gives an invalid QColor.
QColor ColorByName(const QString& name);

// Whether the name is one of the fixed colours, which no palette changes.
bool IsFixedColor(const QString& name);

// The contrast ratio of two opaque colours, 1 to 21, as WCAG 2.x measures it.
double ContrastRatio(const QColor& a, const QColor& b);

// A dark face: the palette writes light text on a dark window.
bool IsDarkFace(const QPalette& palette);

// The colour itself when it stands at least ratio to the background, else the
// nearest shade of its hue, lighter on a dark background and darker on a light
// one, that does (white or black when none of the hue does).
QColor ShadeStandingOut(const QColor& color, const QColor& background, double ratio);

// The colour itself, or the first shade of its hue towards white, that stands
// at least ratio to the background; white when none does.
QColor LighterShade(const QColor& color, const QColor& background, double ratio);
