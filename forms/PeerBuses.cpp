#include "PeerBuses.h"

#include <sys/stat.h>

#include <QByteArray>
#include <QString>

#include "BusProbe.h"
#include "Environment.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{300};

// An address where nothing can ever listen: libdbus fails on it at once.
constexpr char kNowhere[] = "unix:path=/dev/null";

// The session bus libdbus would use: the variable, else the per-user socket.
QByteArray SessionBusAddress()
{
    if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!IsSet("XDG_RUNTIME_DIR")) return {};
    const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/bus";
    struct stat status {};
    if (stat(path.constData(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
    return "unix:path=" + path;
}

}  // namespace

QStringList AvoidSilentBuses()
{
    QStringList said;
    const bool accessibilityBusGiven = IsSet("AT_SPI_BUS_ADDRESS");
    QByteArray accessibilityBus = qgetenv("AT_SPI_BUS_ADDRESS");
    const QByteArray session = SessionBusAddress();
    if (!session.isEmpty()) {
        const BusProbe probe = ProbeBus(session.toStdString(), kDeadline, !accessibilityBusGiven);
        if (probe.answer == BusAnswer::Silent) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", kNowhere);
            said << QStringLiteral(
                        "the session bus at %1 does not answer: going on without the "
                        "screen reader, the input method and the desktop's settings.")
                        .arg(QString::fromLocal8Bit(session));
        }
        if (!accessibilityBusGiven)
            accessibilityBus = QByteArray::fromStdString(probe.accessibilityBus);
    }
    if (!accessibilityBus.isEmpty() &&
        ProbeBus(accessibilityBus.toStdString(), kDeadline).answer == BusAnswer::Silent) {
        // Qt takes this variable before any other way to the bus.
        qputenv("AT_SPI_BUS_ADDRESS", kNowhere);
        said << QStringLiteral(
                    "the accessibility bus at %1 does not answer: going on without "
                    "the screen reader.")
                    .arg(QString::fromLocal8Bit(accessibilityBus));
    }
    return said;
}
