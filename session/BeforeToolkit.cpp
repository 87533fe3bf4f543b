#include "BeforeToolkit.h"

#include <QString>
#include <csignal>

#include "OpenFileLimit.h"
#include "PlatformCheck.h"
#include "Sentences.h"

namespace {

// Descriptors the toolkit takes before the window shows (the display, fonts,
// plugins, wake-up pipes, buses): with 8, plugins fail to load; with 6, the
// fonts and no window come; with 5, GLib aborts. Asked for with room to spare.
constexpr long kFilesNeeded = 16;
constexpr long kFilesWanted = 256;

}  // namespace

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
