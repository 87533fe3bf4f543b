#include "BeforeToolkit.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>

#include "Sentences.h"

namespace {

// Descriptors the toolkit takes before the window shows (the display, fonts,
// plugins, wake-up pipes, buses): with 8, plugins fail to load; with 6, the
// fonts and no window come; with 5, GLib aborts. Asked for with room to spare.
constexpr long kFilesNeeded = 16;
constexpr long kFilesWanted = 256;

// A factor that carries even a 1024-pixel screen's worth of window past X's
// 32,767 pixels makes no window that can be shown; its inverse makes a
// screen wider than Qt's coordinates, which are ints, can hold.
constexpr double kLargestScale = 32;
constexpr double kSmallestScale = 1 / kLargestScale;

bool UsableScale(const QString& text)
{
    bool number = false;
    const double factor = text.trimmed().toDouble(&number);
    return number && std::isfinite(factor) && factor >= kSmallestScale && factor <= kLargestScale;
}

// QT_SCREEN_SCALE_FACTORS: factors, or name=factor, separated by ';'.
bool UsableScreenScales(const QString& list)
{
    for (const QString& entry : list.split(u';', Qt::SkipEmptyParts))
        if (!UsableScale(entry.section(u'=', -1))) return false;
    return true;
}

}  // namespace

void OpenStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1) continue;
        // open() takes the lowest free number: this one, as those below are open.
        open("/dev/null", O_RDWR);
    }
}

void PrepareSessionForWindow()
{
    std::signal(SIGPIPE, SIG_IGN);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        CannotOpenWindow(QStringLiteral("no display is set (DISPLAY is empty)"));
    if (const long files = RaiseOpenFileLimit(kFilesWanted); files < kFilesNeeded)
        CannotOpenWindow(QStringLiteral("the process may have only %1 files open at once "
                                        "(ulimit -n), and the window needs %2")
                             .arg(files)
                             .arg(kFilesNeeded));
    for (const QString& line : DropUnusableScaleFactors()) Say(line);
}

long RaiseOpenFileLimit(long wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    const rlim_t target = std::min<rlim_t>(static_cast<rlim_t>(wanted), limit.rlim_max);
    if (limit.rlim_cur < target) {
        limit.rlim_cur = target;
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<long>(limit.rlim_cur);
}

void ReachXDisplay()
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(connection))
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

QStringList DropUnusableScaleFactors()
{
    QStringList said;
    const auto drop = [&](const char* variable, bool usable) {
        if (qEnvironmentVariableIsEmpty(variable) || usable) return;
        said << QStringLiteral("ignoring %1=%2: a scale factor is a number from %3 to %4.")
                    .arg(QString::fromLatin1(variable), qEnvironmentVariable(variable))
                    .arg(kSmallestScale)
                    .arg(kLargestScale);
        qunsetenv(variable);
    };
    drop("QT_SCALE_FACTOR", UsableScale(qEnvironmentVariable("QT_SCALE_FACTOR")));
    drop("QT_SCREEN_SCALE_FACTORS",
         UsableScreenScales(qEnvironmentVariable("QT_SCREEN_SCALE_FACTORS")));
    return said;
}
