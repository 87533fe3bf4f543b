// destroy-window WINDOW: destroys another client's window, as a broken or
// hostile window manager may; xdotool can unmap a window but not destroy it.
#include <xcb/xcb.h>

#include <cstdlib>

int main(int argc, char* argv[])
{
    if (argc != 2) return 2;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return 1;
    const auto window = static_cast<xcb_window_t>(std::strtoul(argv[1], nullptr, 0));
    xcb_generic_error_t* error =
        xcb_request_check(connection, xcb_destroy_window_checked(connection, window));
    const int code = error ? 1 : 0;
    std::free(error);
    xcb_disconnect(connection);
    return code;
}
