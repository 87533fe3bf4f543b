/*
 * Makes one blocking round trip to the X server over its own short-lived xcb connection.
 */
#include "XDisplay.h"

#include <xcb/xcb.h>

#include <cstdlib>

void ReachXDisplay()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    // A failed connection must be released too, as xcb_connect never returns null.
    xcb_disconnect(connection);
}
