/*
 * Reads window properties with one blocking request a call, copying the values out before the
 * reply is freed. Both readers go through Property, which asks Qt for the connection each time, so
 * no connection pointer is kept here. They then check the item size.
 */
#include "XProperties.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

std::unique_ptr<xcb_get_property_reply_t, FreeReply> Property(std::uint32_t window,
                                                              std::uint32_t property,
                                                              std::uint32_t type,
                                                              std::uint32_t most)
{
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window) return nullptr;
    // With no error pointer given, xcb discards an error, such as for a window already destroyed,
    // and the reply is null.
    return std::unique_ptr<xcb_get_property_reply_t, FreeReply>(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, most), nullptr));
}

}  // namespace

xcb_connection_t* X11Connection()
{
    // Null before the application object exists, and on platforms other than X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t X11Root()
{
    xcb_connection_t* connection = X11Connection();
    if (!connection) return 0;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : 0;
}

std::vector<std::uint32_t> XProperty32(std::uint32_t window, std::uint32_t property,
                                       std::uint32_t type, std::uint32_t most)
{
    const auto reply = Property(window, property, type, most);
    // A missing property still brings a reply, with format 0.
    if (!reply || reply->format != 32) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 of them make 4 values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

QByteArray XPropertyText(std::uint32_t window, std::uint32_t property, std::uint32_t most)
{
    const auto reply = Property(window, property, XCB_ATOM_STRING, most);
    if (!reply || reply->format != 8) return {};
    // The text carries no promised NUL, so its length is passed; a limit of 2 allows 8 bytes.
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}
