#pragma once

#include <QColor>
#include <QString>

// The colour a design names: a fixed one such as "clMaroon", or a system
// colour such as "clBtnFace" taken from the application's palette. An unknown
// name gives an invalid QColor.
QColor ColorByName(const QString& name);
