#include "WindowWatch.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "XProperties.h"

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// The atoms this file speaks, looked up once, in one round trip.
struct Atoms {
    xcb_atom_t frameExtents = XCB_ATOM_NONE, requestFrameExtents = XCB_ATOM_NONE,
               wmState = XCB_ATOM_NONE, netWmState = XCB_ATOM_NONE, hidden = XCB_ATOM_NONE,
               supportingWmCheck = XCB_ATOM_NONE;

    static const Atoms& Of(xcb_connection_t* connection)
    {
        static const Atoms atoms = [connection] {
            constexpr std::array names{
                "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "WM_STATE",
                "_NET_WM_STATE",      "_NET_WM_STATE_HIDDEN",       "_NET_SUPPORTING_WM_CHECK"};
            std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
            for (std::size_t i = 0; i < names.size(); ++i)
                cookies[i] = xcb_intern_atom(
                    connection, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
            std::array<xcb_atom_t, names.size()> found{};
            for (std::size_t i = 0; i < names.size(); ++i) {
                const ReplyPtr<xcb_intern_atom_reply_t> reply(
                    xcb_intern_atom_reply(connection, cookies[i], nullptr));
                found[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            }
            return Atoms{found[0], found[1], found[2], found[3], found[4], found[5]};
        }();
        return atoms;
    }
};

// How often and how long a window left unmapped is asked for again while a
// new window manager starts up.
constexpr std::chrono::milliseconds kManagerStartTry{200};
constexpr int kManagerStartTries = 25;

}  // namespace

WindowWatch::WindowWatch(QWidget& window) : QObject(&window), window_(window)
{
    managerStarts_.setInterval(kManagerStartTry);
    connect(&managerStarts_, &QTimer::timeout, this, &WindowWatch::MapWhileManagerStarts);
    xcb_connection_t* connection = X11Connection();
    if (!connection) return;
    Atoms::Of(connection);
    id_ = static_cast<unsigned>(window.winId());
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowWatch::~WindowWatch()
{
    if (id_ && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void WindowWatch::RequestFrame()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !id_) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id_;
    request.type = Atoms::Of(connection).requestFrameExtents;
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
}

bool WindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (!id_ || eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
            const Atoms& atoms = Atoms::Of(X11Connection());
            if (change->window == id_ && change->atom == atoms.frameExtents)
                QMetaObject::invokeMethod(this, &WindowWatch::ReadFrame, Qt::QueuedConnection);
            if (change->window == X11Root() && change->atom == atoms.supportingWmCheck &&
                window_.isVisible())
                QMetaObject::invokeMethod(this, &WindowWatch::MeetNewManager, Qt::QueuedConnection);
            break;
        }
        case XCB_UNMAP_NOTIFY: {
            const auto* unmap = static_cast<const xcb_unmap_notify_event_t*>(message);
            // Qt's own hiding comes after the widget stopped being visible.
            if (unmap->window == id_ && window_.isVisible())
                QMetaObject::invokeMethod(this, &WindowWatch::MapIfLeftUnmapped,
                                          Qt::QueuedConnection);
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* destroy = static_cast<const xcb_destroy_notify_event_t*>(message);
            if (destroy->window == id_ && window_.isVisible()) {
                id_ = 0;
                QMetaObject::invokeMethod(this, &WindowWatch::windowDestroyed,
                                          Qt::QueuedConnection);
            }
            break;
        }
    }
    return false;
}

void WindowWatch::ReadFrame()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !id_) return;
    const std::vector<std::uint32_t> value =
        XProperty32(id_, Atoms::Of(connection).frameExtents, XCB_ATOM_CARDINAL, 4);
    if (value.size() != 4) return;
    // left, right, top, bottom; a value past INT_MAX, a negative one as sent, stays negative
    emit frameChanged(QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                               static_cast<int>(value[1]), static_cast<int>(value[3])));
}

// A window manager that takes over names itself on the root. It adopts only
// windows that are mapped, and may drop what comes while it starts up (a map
// request too) without a word: a window that the manager before it never
// mapped is asked for now, and again a few times while it stays unmapped.
void WindowWatch::MeetNewManager()
{
    managerStarts_.start();
    if (!MapIfLeftUnmapped()) managerStarts_.stop();
}

void WindowWatch::MapWhileManagerStarts()
{
    if (!MapIfLeftUnmapped() || ++managerStartTries_ >= kManagerStartTries) {
        managerStarts_.stop();
        managerStartTries_ = 0;
    }
}

// An unmap is also how a window manager minimises a window or hides it on
// another desktop (marking it iconic or hidden first), and how it takes a
// mapped window into its frame or gives it back to the root (mapping it again
// in the same step). A window left unmapped and neither iconic nor hidden is
// mapped again: where the unmap was part of a manager's handing over, a map
// on top of its own is harmless; with a manager running, the map goes to it
// as a request, and it takes the window in anew.
bool WindowWatch::MapIfLeftUnmapped()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !id_ || !window_.isVisible()) return false;
    const Atoms& atoms = Atoms::Of(connection);
    const ReplyPtr<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id_), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_UNMAPPED) return false;
    constexpr std::uint32_t kIconicState = 3;
    const std::vector<std::uint32_t> state = XProperty32(id_, atoms.wmState, XCB_ATOM_ANY, 1);
    if (!state.empty() && state[0] == kIconicState) return false;
    for (const std::uint32_t netState : XProperty32(id_, atoms.netWmState, XCB_ATOM_ATOM, 32))
        if (netState == atoms.hidden) return false;
    xcb_map_window(connection, id_);
    xcb_flush(connection);
    return true;
}
