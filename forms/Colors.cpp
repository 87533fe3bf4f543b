#include "Colors.h"

#include <QApplication>
#include <QPalette>

#include <utility>

QColor ColorByName(const QString& name)
{
    static const std::pair<const char*, QColor> fixed[] = {
        {"clBlack", QColor(0, 0, 0)},       {"clMaroon", QColor(128, 0, 0)},
        {"clGreen", QColor(0, 128, 0)},     {"clNavy", QColor(0, 0, 128)},
        {"clGray", QColor(128, 128, 128)},  {"clSilver", QColor(192, 192, 192)},
        {"clRed", QColor(255, 0, 0)},       {"clBlue", QColor(0, 0, 255)},
        {"clWhite", QColor(255, 255, 255)},
    };
    for (const auto& [fixedName, color] : fixed)
        if (name == QLatin1String(fixedName)) return color;

    static const std::pair<const char*, QPalette::ColorRole> system[] = {
        {"clBtnFace", QPalette::Button},      {"clBtnText", QPalette::ButtonText},
        {"clWindow", QPalette::Base},         {"clWindowText", QPalette::WindowText},
        {"clHighlight", QPalette::Highlight}, {"clHighlightText", QPalette::HighlightedText},
    };
    for (const auto& [systemName, role] : system)
        if (name == QLatin1String(systemName)) return QApplication::palette().color(role);
    return QColor();
}
