/*
 * Draws controls through Fusion and replaces just the line edit's frame, where its usual edge
 * would stand out too little against the window.
 */
#include "FormStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

#include "Colors.h"

namespace {

// Fusion's box edge on its own palette: #ababab on a #efefef window.
const double kFusionEdge =
    ContrastRatio(QColor(0xef, 0xef, 0xef).darker(140), QColor(0xef, 0xef, 0xef));

// What a drawn edge stands out at, as a control's edge should.
constexpr double kDrawnEdge = 3.0;

}  // namespace

// QProxyStyle takes ownership of the style it is given.
FormStyle::FormStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void FormStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                              QPainter* painter, const QWidget* widget) const
{
    if (element == PE_FrameLineEdit) {
        const QColor window = option->palette.color(QPalette::Window);
        const QColor fusionEdge = window.darker(140);
        // On a black window the darker edge is black too, a ratio of 1, so the edge is redrawn. On
        // Fusion's own palette the two ratios are equal and the base style draws.
        if (ContrastRatio(fusionEdge, window) < kFusionEdge) {
            const bool focused = option->state & State_HasFocus;
            const QColor edge = focused ? option->palette.color(QPalette::Highlight) : fusionEdge;
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(ShadeStandingOut(edge, window, kDrawnEdge));
            // The half-pixel inset centres the one-pixel pen on whole pixels; without it,
            // antialiasing would smear the edge over two.
            painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
