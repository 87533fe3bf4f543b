#include "PlatformCheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

// A factor that carries even a 1024-pixel screen's worth of window past X's
// 32,767 pixels makes no window that can be shown; its inverse makes a
// screen wider than Qt's coordinates, which are ints, can hold.
constexpr double kLargestScale = 32;
constexpr double kSmallestScale = 1 / kLargestScale;

bool UsableScale(const QString& text)
{
    bool number = false;
    const double factor = text.trimmed().toDouble(&number);
    return number && std::isfinite(factor) && factor >= kSmallestScale && factor <= kLargestScale;
}

// QT_SCREEN_SCALE_FACTORS: factors, or name=factor, separated by ';'.
bool UsableScreenScales(const QString& list)
{
    for (const QString& entry : list.split(u';', Qt::SkipEmptyParts))
        if (!UsableScale(entry.section(u'=', -1))) return false;
    return true;
}

QString WaylandDisplay()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("the Wayland display ") +
           (name.isEmpty() ? QStringLiteral("wayland-0") : name);
}

}  // namespace

QStringList DropUnusableScaleFactors()
{
    QStringList said;
    const auto drop = [&](const char* variable, bool usable) {
        if (qEnvironmentVariableIsEmpty(variable) || usable) return;
        said << QStringLiteral("ignoring %1=%2: a scale factor is a number from %3 to %4.")
                    .arg(QString::fromLatin1(variable), qEnvironmentVariable(variable))
                    .arg(kSmallestScale)
                    .arg(kLargestScale);
        qunsetenv(variable);
    };
    drop("QT_SCALE_FACTOR", UsableScale(qEnvironmentVariable("QT_SCALE_FACTOR")));
    drop("QT_SCREEN_SCALE_FACTORS",
         UsableScreenScales(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS")));
    return said;
}

QString FirstPlatform()
{
    // The user's choice, else Qt's own, which is Wayland only where no X
    // display is offered.
    const QString platform =
        qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0).trimmed();
    if (!platform.isEmpty()) return platform;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
               ? QStringLiteral("xcb")
               : QStringLiteral("wayland");
}

QString PlatformFailure(const QStringList& qtSaid)
{
    const QString platform = FirstPlatform();
    // A platform whose plugin is missing, whatever display it would use.
    for (const QString& line : qtSaid)
        if (line.contains(QStringLiteral("Could not find the Qt platform plugin")))
            return QStringLiteral("the Qt platform \"%1\" is not installed").arg(platform);
    if (platform == u"xcb") {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return QStringLiteral("no X display is set (DISPLAY is empty)");
        return QStringLiteral("the X display %1 cannot be reached")
            .arg(qEnvironmentVariable("DISPLAY"));
    }
    if (platform.startsWith(u"wayland"))
        return WaylandDisplay() + QStringLiteral(" cannot be reached");
    return QStringLiteral("the Qt platform \"%1\" could not start").arg(platform);
}

std::optional<QString> ScreenFailure()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("the Qt platform \"%1\" found no screen")
            .arg(QGuiApplication::platformName());
    // Qt paints in 15-bit colour and more; on fewer it has no paint engine.
    if (screen->depth() < 15) {
        const QString where =
            QGuiApplication::platformName() == u"xcb"
                ? QStringLiteral("the X display ") + qEnvironmentVariable("DISPLAY")
                : QStringLiteral("the screen");
        return QStringLiteral("%1 has %2-bit colour, and the window needs 15 bits or more")
            .arg(where)
            .arg(screen->depth());
    }
    return std::nullopt;
}
