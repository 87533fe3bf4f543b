/*
 * Resolves colour names and measures contrast, both resting on one luminance formula. That measure
 * compares two colours, tells a dark face from a light one and steers the search for a shade that
 * stands out. The two public shade functions share one walk through lightness and differ in how
 * its direction is chosen.
 */
#include "Colors.h"

#include <QApplication>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Relative luminance from 0 for black to 1 for white, as the three weights add up to 1. Alpha
// plays no part, so a translucent colour counts as opaque.
double RelativeLuminance(const QColor& color)
{
    // Undoes the sRGB transfer curve, since the weights hold for linear light; near black the
    // curve is a straight line.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) +
           0.0722 * linear(color.blueF());
}

const std::pair<const char*, QColor> fixedColors[] = {
    {"clBlack", QColor(0, 0, 0)},       {"clMaroon", QColor(128, 0, 0)},
    {"clGreen", QColor(0, 128, 0)},     {"clNavy", QColor(0, 0, 128)},
    {"clGray", QColor(128, 128, 128)},  {"clSilver", QColor(192, 192, 192)},
    {"clRed", QColor(255, 0, 0)},       {"clBlue", QColor(0, 0, 255)},
    {"clWhite", QColor(255, 255, 255)},
};

}  // namespace

QColor ColorByName(const QString& name)
{
    for (const auto& [fixedName, color] : fixedColors)
        if (name == QLatin1String(fixedName)) return color;

    // The table holds roles, not colours: the palette is read at each call, so a later palette
    // change shows in the next lookup.
    static const std::pair<const char*, QPalette::ColorRole> system[] = {
        {"clBtnFace", QPalette::Button},      {"clBtnText", QPalette::ButtonText},
        {"clWindow", QPalette::Base},         {"clWindowText", QPalette::WindowText},
        {"clHighlight", QPalette::Highlight}, {"clHighlightText", QPalette::HighlightedText},
    };
    for (const auto& [systemName, role] : system)
        if (name == QLatin1String(systemName)) return QApplication::palette().color(role);
    return QColor();
}

bool IsFixedColor(const QString& name)
{
    for (const auto& fixed : fixedColors)
        if (name == QLatin1String(fixed.first)) return true;
    return false;
}

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double first = RelativeLuminance(a);
    const double second = RelativeLuminance(b);
    // The 0.05 keeps the divisor above zero: white on black gives 1.05 / 0.05 = 21. Sorting by
    // luminance makes the argument order irrelevant.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

bool IsDarkFace(const QPalette& palette)
{
    // Equal luminances count as a light face.
    return RelativeLuminance(palette.color(QPalette::WindowText)) >
           RelativeLuminance(palette.color(QPalette::Window));
}

namespace {

// Walks from the colour's own lightness, tested first, and returns the first shade that reaches
// the ratio. The step must not be 0, or a shade that falls short would loop forever. Hue and
// saturation stay fixed; a grey's hue of -1 is one that fromHsl accepts.
QColor Shade(const QColor& color, const QColor& background, double ratio, int step)
{
    const QColor hsl = color.toHsl();
    // Lightness in steps of 1/255, from the colour's own towards white or black.
    for (int lightness = hsl.lightness(); lightness >= 0 && lightness <= 255; lightness += step) {
        const QColor shade = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
        if (ContrastRatio(shade, background) >= ratio) return shade;
    }
    return step > 0 ? QColor(Qt::white) : QColor(Qt::black);
}

}  // namespace

QColor ShadeStandingOut(const QColor& color, const QColor& background, double ratio)
{
    // Takes the end with more contrast to offer. On a background of #808080 (luminance about
    // 0.216) white reaches about 3.9 and black about 5.3, so the walk goes darker; a tie goes
    // lighter.
    const bool lighten =
        ContrastRatio(Qt::white, background) >= ContrastRatio(Qt::black, background);
    return Shade(color, background, ratio, lighten ? 1 : -1);
}

QColor LighterShade(const QColor& color, const QColor& background, double ratio)
{
    return Shade(color, background, ratio, 1);
}
