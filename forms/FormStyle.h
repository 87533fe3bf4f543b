#pragma once

#include <QProxyStyle>

// The style a form draws its controls in, whatever the desktop's: Fusion.
// A design fixes the size of every box, and Fusion's frames and padding leave
// a box the room its design gives its text; other styles pad more, so that a
// box scrolls its first digits out of view, or leave out the frame of a box
// lower than they like. Fusion draws a box's edge a shade darker than the
// window; on a face where that stands out less than on Fusion's own palette
// (a dark window above all), the edge is drawn instead in a shade of it that
// stands out at 3:1.
class FormStyle : public QProxyStyle {
    Q_OBJECT

public:
    FormStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
