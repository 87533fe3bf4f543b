#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

// X window properties as the server holds them now, read on Qt's own X
// connection. Off X11, or where a property is missing, each gives nothing.

xcb_connection_t* X11Connection();
// The root window of Qt's first X screen; 0 off X11.
std::uint32_t X11Root();

// The values of a property of 32-bit items (CARDINAL, ATOM, WINDOW, ...), at
// most the given number.
std::vector<std::uint32_t> XProperty32(std::uint32_t window, std::uint32_t property,
                                       std::uint32_t type, std::uint32_t most);

// A text property (STRING), at most the given number of 32-bit units long.
QByteArray XPropertyText(std::uint32_t window, std::uint32_t property, std::uint32_t most);
