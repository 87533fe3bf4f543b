/*
 * Compares the window's extent with its screen's usable area in device pixels and, where it is too
 * big, says one line naming the scale settings found in the environment and the X resources.
 * Neither window nor scale is changed.
 */
#include "ScaleCheck.h"

#include <xcb/xcb.h>

#include <QRect>
#include <QScreen>
#include <QWidget>

#include "Sentences.h"
#include "UsableArea.h"
#include "XProperties.h"

namespace {

// The room a window manager's frame takes beyond the window, in device pixels.
constexpr QSize kFrameAllowance{8, 32};
// The X resources (RESOURCE_MANAGER) are a few lines; this reads 64 KiB.
constexpr std::uint32_t kResourcesMost = 16 * 1024;

}  // namespace

QStringList ScaleSettings(const QByteArray& xResources)
{
    QStringList settings;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI"})
        if (!qEnvironmentVariableIsEmpty(variable))
            settings << QStringLiteral("%1=%2").arg(QLatin1String(variable),
                                                    qEnvironmentVariable(variable));
    // "Xft.dpi:" is 8 characters, so "Xft.dpi: 192" gives "Xft.dpi=192".
    for (const QByteArray& line : xResources.split('\n'))
        if (line.startsWith("Xft.dpi:"))
            settings << QStringLiteral("Xft.dpi=") + QString::fromLatin1(line.mid(8).trimmed());
    return settings;
}

void SayWhereScaleOutgrowsScreen(const QWidget& window)
{
    const QScreen* screen = window.screen();
    const double ratio = window.devicePixelRatioF();
    if (!screen || ratio == 1) return;
    const QRect area = UsableArea(*screen);
    const QRect frame = window.frameGeometry();
    // Measured from the area's corner, so the window's offset counts too; QRect's right() and
    // bottom() are the last pixel inside, hence the + 1.
    const QSize extent(frame.right() + 1 - area.left(), frame.bottom() + 1 - area.top());
    // At ratio 2 a 1920x1080 area is 3840x2160 device pixels, which leaves 3832x2128 after the
    // frame allowance.
    const QSizeF room = QSizeF(area.size()) * ratio - QSizeF(kFrameAllowance);
    if (extent.width() * ratio <= room.width() && extent.height() * ratio <= room.height()) return;
    const QStringList settings =
        ScaleSettings(XPropertyText(X11Root(), XCB_ATOM_RESOURCE_MANAGER, kResourcesMost));
    if (settings.isEmpty()) return;  // not a scale the user set
    Say(QStringLiteral("the window is larger than its screen at the scale set by %1.")
            .arg(settings.join(QStringLiteral(", "))));
}
