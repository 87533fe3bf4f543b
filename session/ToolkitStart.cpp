#include "ToolkitStart.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <cstdio>
#include <mutex>
#include <optional>

#include "Sentences.h"

namespace {

QString WaylandDisplay()
{
    const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
    return QStringLiteral("the Wayland display ") +
           (name.isEmpty() ? QStringLiteral("wayland-0") : name);
}

// What Qt says while it starts, from whichever of its threads: no more than
// a screenful, as a start may warn without end.
struct StartMessages {
    static constexpr int kMost = 40;
    std::mutex mutex;
    QStringList held;
    int dropped = 0;
} started;

void NoteStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    const std::lock_guard lock(started.mutex);
    if (type == QtFatalMsg) CannotOpenWindow(PlatformFailure(started.held));
    if (started.held.size() < StartMessages::kMost)
        started.held << message;
    else
        ++started.dropped;
}

}  // namespace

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

void StartToolkit(const std::function<void()>& start)
{
    const QtMessageHandler previous = qInstallMessageHandler(NoteStartMessage);
    start();
    if (const std::optional<QString> failure = ScreenFailure()) CannotOpenWindow(*failure);
    qInstallMessageHandler(previous);
    for (const QString& message : started.held) std::fprintf(stderr, "%s\n", qPrintable(message));
    if (started.dropped > 0)
        Say(QStringLiteral("%1 more messages from Qt at start left out.").arg(started.dropped));
}
