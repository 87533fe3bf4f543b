#include "PeerBuses.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "BusProbe.h"
#include "Environment.h"

namespace {

constexpr std::chrono::milliseconds kDeadline{300};

// An address where nothing can ever listen: libdbus fails on it at once.
constexpr char kNowhere[] = "unix:path=/dev/null";

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// The atom of a name, XCB_ATOM_NONE where no client has ever named it.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const ReplyPtr<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()),
                            name.constData()),
            nullptr),
        &std::free);
    return atom ? atom->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A text property of a window, as the server holds it now; empty where the
// property or its name does not exist.
QByteArray StringProperty(xcb_connection_t* connection, xcb_window_t window, const QByteArray& name)
{
    const xcb_atom_t atom = ExistingAtom(connection, name);
    if (atom == XCB_ATOM_NONE) return {};
    const ReplyPtr<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_STRING, 0, 1024),
            nullptr),
        &std::free);
    if (!property || property->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                      xcb_get_property_value_length(property.get()));
}

// This machine's D-Bus id, from where libdbus reads it.
QByteArray MachineId()
{
    for (const char* path : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            if (const QByteArray id = file.read(32); id.size() == 32) return id;
    }
    return {};
}

// Where no session bus is named, libdbus asks dbus-launch, which hands on
// the address that the X display keeps for this user and machine: the owner
// of a selection named for both carries it in a property. Read on a short
// connection of its own, as the toolkit may reach for the bus while it starts.
QByteArray SessionBusOfDisplay()
{
    if (!IsSet("DISPLAY")) return {};
    const QByteArray machine = MachineId();
    const passwd* user = getpwuid(getuid());
    if (machine.isEmpty() || !user) return {};
    const QByteArray selection =
        QByteArray("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + '_' + machine;

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) return {};
    const xcb_atom_t atom = ExistingAtom(connection.get(), selection);
    if (atom == XCB_ATOM_NONE) return {};  // no bus was ever kept there
    const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection.get(),
                                      xcb_get_selection_owner(connection.get(), atom), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE) return {};
    return StringProperty(connection.get(), owner->owner, "_DBUS_SESSION_BUS_ADDRESS");
}

// The session bus libdbus would use: the variable, else the per-user socket,
// else the one the X display keeps.
QByteArray SessionBusAddress()
{
    if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (IsSet("XDG_RUNTIME_DIR")) {
        const QByteArray path = qgetenv("XDG_RUNTIME_DIR") + "/bus";
        struct stat status {};
        if (stat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
            return "unix:path=" + path;
    }
    return SessionBusOfDisplay();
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
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? StringProperty(connection, screen->root, "AT_SPI_BUS") : QByteArray();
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
