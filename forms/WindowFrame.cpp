/*
 * Reads a window's frame margins from the X server over Qt's own xcb connection. Both public calls
 * rely on ReadExtents, which takes one reading of the property: FrameExtents returns it as it is,
 * while RequestFrameExtents first sends a message to the root window and then polls. Replies are
 * waited for on the calling thread, and without an X11 connection both return nothing before they
 * touch the window.
 */
#include "WindowFrame.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

xcb_connection_t* X11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name)
{
    // The 0 has the server create an atom it does not know yet, so NONE means the request failed.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

std::optional<QMargins> ReadExtents(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, Atom(connection, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::optional<QMargins> extents;
    // A property not set on the window comes back with type NONE and no bytes, and is rejected
    // here.
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 &&
        xcb_get_property_value_length(reply) == 16) {
        // Values sent as 4, 5, 24, 6 become QMargins(4, 24, 5, 6), as Qt puts top before right.
        const auto* value = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // left, right, top, bottom
        extents = QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                           static_cast<int>(value[1]), static_cast<int>(value[3]));
    }
    std::free(reply);
    return extents;
}

}  // namespace

std::optional<QMargins> FrameExtents(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    return ReadExtents(connection, static_cast<xcb_window_t>(window.winId()));
}

std::optional<QMargins> RequestFrameExtents(QWidget& window)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    // winId() creates the native window if the widget has none yet, so this works before the first
    // show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen) return std::nullopt;

    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = id;
    request.type = Atom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // The window manager holds substructure redirect on the root, so this mask brings the message
    // to it.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&request));
    xcb_flush(connection);
    // A window manager answers at once or not at all; a tenth of a second is
    // long even on a busy machine.
    for (int tries = 0; tries < 20; ++tries) {
        if (auto extents = ReadExtents(connection, id)) return extents;
        QThread::msleep(5);
    }
    return std::nullopt;
}
