#include "PeerBuses.h"

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QString>
#include <cstdlib>
#include <memory>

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

// The accessibility bus found answering before the toolkit started, so that
// the same address named again by the X display is not asked twice.
QByteArray& AnsweringAccessibilityBus()
{
    static QByteArray address;
    return address;
}

// Probes the accessibility bus; where it does not answer, Qt is given an
// address that fails at once, as it takes this variable before any other
// way to the bus.
QStringList AvoidSilentAccessibilityBus(const QByteArray& address)
{
    if (address.isEmpty() || address == AnsweringAccessibilityBus()) return {};
    if (ProbeBus(address.toStdString(), kDeadline).answer != BusAnswer::Silent) {
        AnsweringAccessibilityBus() = address;
        return {};
    }
    qputenv("AT_SPI_BUS_ADDRESS", kNowhere);
    return {QStringLiteral("the accessibility bus at %1 does not answer: going on without the "
                           "screen reader.")
                .arg(QString::fromLocal8Bit(address))};
}

// The root window's AT_SPI_BUS property on Qt's own X connection: two round
// trips, made only where no address is given otherwise.
QByteArray AccessibilityBusOfDisplay(xcb_connection_t* connection)
{
    static constexpr char kName[] = "AT_SPI_BUS";
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName),
                              nullptr),
        &std::free);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!atom || atom->atom == XCB_ATOM_NONE || !screen) return {};
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
        xcb_get_property_reply(
            connection,
            xcb_get_property(connection, 0, screen->root, atom->atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        &std::free);
    if (!property || property->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

}  // namespace

QStringList AvoidSilentAccessibilityBusOfDisplay()
{
    if (IsSet("AT_SPI_BUS_ADDRESS")) return {};
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection()) return {};
    return AvoidSilentAccessibilityBus(AccessibilityBusOfDisplay(x11->connection()));
}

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
    return said << AvoidSilentAccessibilityBus(accessibilityBus);
}
