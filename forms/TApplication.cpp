#include "TApplication.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTranslator>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "Dialogs.h"
#include "DisplayProbe.h"
#include "Environment.h"
#include "OpenFileLimit.h"
#include "PeerBuses.h"
#include "PlatformCheck.h"
#include "QtTranslations.h"
#include "ScreenFit.h"
#include "TForm.h"
#include "WindowWatch.h"

namespace {

// The program's name while the toolkit starts, for the sentences below.
QByteArray startingProgram;

void Say(const QString& line)
{
    std::fprintf(stderr, "%s: %s\n", startingProgram.constData(), qPrintable(line));
}

// Qt ends a program it cannot give a window with an abort and a core dump;
// this ends it with a plain sentence instead. Called from Qt's message
// handler too, with the QApplication half built: nothing may be torn down,
// so the process ends without running destructors or exit handlers.
[[noreturn]] void CannotOpenWindow(const QString& reason)
{
    Say(QStringLiteral("cannot open the window: %1.").arg(reason));
    std::fflush(stderr);
    std::_Exit(1);
}

// What Qt says while it starts: passed on once the window can open, but not
// when it cannot, where one sentence of ours says all there is. A bounded
// store: a start that warns without end holds no more than a screenful.
class StartMessages {
public:
    void Add(const QString& message)
    {
        if (count_ < lines_.size())
            lines_[count_++] = message;
        else
            ++dropped_;
    }
    QStringList Held() const { return QStringList(lines_.begin(), lines_.begin() + count_); }
    int Dropped() const { return dropped_; }

private:
    std::array<QString, 40> lines_;
    std::size_t count_ = 0;
    int dropped_ = 0;
};

StartMessages& Started()
{
    static StartMessages messages;
    return messages;
}

void NoteStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) CannotOpenWindow(PlatformFailure(Started().Held()));
    if (type != QtDebugMsg && type != QtInfoMsg) Started().Add(message);
}

// Runs a function once, after the first paint of a window has reached the
// screen, and then goes.
class FirstPaint : public QObject {
public:
    FirstPaint(QObject* window, std::function<void()> then)
        : QObject(window), then_(std::move(then))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the painted frame is sent before the loop takes this up.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> then_;
};

}  // namespace

TApplication* const Application = new TApplication;

// Descriptors the toolkit takes before the window shows (the display, fonts,
// plugins, wake-up pipes, buses): with 8, plugins fail to load; with 6, the
// fonts and no window come; with 5, GLib aborts. Asked for with room to spare.
constexpr long kFilesNeeded = 16;
constexpr long kFilesWanted = 256;
// A display sets up a connection in milliseconds; one that has said nothing
// for this long is taken for hung.
constexpr std::chrono::seconds kDisplayDeadline{5};

void TApplication::Initialize(char* arguments[])
{
    char* const programPath = arguments[0];
    arguments_ = arguments;
    // A launcher may leave standard error a pipe nobody reads: a warning
    // written there must not end the program.
    std::signal(SIGPIPE, SIG_IGN);
    argv_[0] = programPath;
    startingProgram = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    if (!IsSet("DISPLAY") && !IsSet("WAYLAND_DISPLAY") && !IsSet("QT_QPA_PLATFORM"))
        CannotOpenWindow(QStringLiteral("no display is set (DISPLAY is empty)"));
    if (const long files = RaiseOpenFileLimit(kFilesWanted); files < kFilesNeeded)
        CannotOpenWindow(QStringLiteral("the process may have only %1 files open at once "
                                        "(ulimit -n), and the window needs %2")
                             .arg(files)
                             .arg(kFilesNeeded));
    for (const QString& line : DropUnusableScaleFactors()) Say(line);
    for (const QString& line : DropFileSettingsThatAreNoFiles()) Say(line);
    if (FirstPlatform() == u"xcb" && IsSet("DISPLAY"))
        EndIfXDisplayIsSilent(kDisplayDeadline, startingProgram +
                                                    ": cannot open the window: the X display " +
                                                    qgetenv("DISPLAY") + " does not answer.\n");
    for (const QString& line : AvoidSilentBuses()) Say(line);

    const QtMessageHandler previous = qInstallMessageHandler(NoteStartMessage);
    qt_ = std::make_unique<QApplication>(argc_, argv_);
    if (const std::optional<QString> failure = ScreenFailure()) CannotOpenWindow(*failure);
    for (const QString& line : AvoidSilentAccessibilityBusOfDisplay()) Say(line);
    qInstallMessageHandler(previous);
    for (const QString& message : Started().Held())
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (Started().Dropped() > 0)
        Say(QStringLiteral("%1 more messages from Qt at start left out.").arg(Started().Dropped()));
    qtTranslations_ = InstallQtTranslations();
}

int TApplication::Run()
{
    if (!mainForm_) return 0;
    if (!iconPaths_.isEmpty()) {
        // After the window's first frame: reading the pictures loads Qt's
        // image plugins, which would hold that frame back.
        auto* firstPaint = new FirstPaint(mainForm_, [paths = iconPaths_] {
            QIcon icon;
            for (const QString& path : paths) icon.addFile(path);
            QApplication::setWindowIcon(icon);
        });
        mainForm_->installEventFilter(firstPaint);
    }
    FitToScreen(mainForm_, arguments_, QString::fromLocal8Bit(startingProgram));
    mainForm_->show();
    // A window that another client unmaps comes back; one it destroys ends
    // the program, which would otherwise run on with no window at all.
    auto* watch = new WindowWatch(*mainForm_);
    QObject::connect(watch, &WindowWatch::windowDestroyed, [] {
        Say(QStringLiteral("the window was destroyed by another program."));
        QCoreApplication::exit(1);
    });
    const int code = QApplication::exec();
    // Freed here, while Qt's own globals are still there.
    mainForm_ = nullptr;
    forms_.clear();
    qtTranslations_.reset();
    qt_.reset();
    return code;
}

void TApplication::ShowException(const std::exception& failure)
{
    ::ShowException(failure);
}
