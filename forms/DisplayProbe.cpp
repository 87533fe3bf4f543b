/*
 * Makes one X round trip under a SIGALRM deadline; the handler ends the process if the alarm fires
 * first.
 */
#include "DisplayProbe.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

namespace {

// What the alarm writes, set before it is armed: a signal handler may only
// write and end.
QByteArray alarmSays;

extern "C" void SayAndEnd(int)
{
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, alarmSays.constData(), static_cast<std::size_t>(alarmSays.size()));
    // Unlike exit, _exit runs no exit handlers or static destructors, which are not safe inside a
    // signal handler.
    _exit(1);
}

}  // namespace

void EndIfXDisplayIsSilent(std::chrono::seconds deadline, const QByteArray& unanswered)
{
    alarmSays = unanswered;
    struct sigaction ending {};
    ending.sa_handler = SayAndEnd;
    sigemptyset(&ending.sa_mask);
    struct sigaction before {};
    sigaction(SIGALRM, &ending, &before);
    // A deadline of 0 would arm no alarm at all.
    alarm(static_cast<unsigned>(deadline.count()));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);

    // Cancelled before the old handler returns, or a late alarm would reach that one.
    alarm(0);
    sigaction(SIGALRM, &before, nullptr);
}
