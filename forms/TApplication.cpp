#include "TApplication.h"

#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QStringList>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include "Dialogs.h"
#include "QtTranslations.h"
#include "TForm.h"

namespace {

// What an exit() in the message loop leaves behind, kept where a leak checker
// still sees it; volatile, so that it is kept at all.
std::vector<std::unique_ptr<TForm>>* volatile abandonedForms;
QTranslator* volatile abandonedTranslations;
QApplication* volatile abandonedQt;

TApplication theApplication;

// The program's name while the toolkit starts, for the sentence below.
QByteArray startingProgram;

// What Qt says while it starts: passed on once the window can open, but not
// when it cannot, where one sentence of ours says all there is.
QStringList startMessages;

bool Set(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The display the window was to open on, as a person would name it.
QString DisplayName()
{
    if (qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QStringLiteral("wayland")) ||
        !Set("DISPLAY")) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY");
        return QStringLiteral("the Wayland display ") +
               (name.isEmpty() ? QStringLiteral("wayland-0") : name);
    }
    return QStringLiteral("the X display ") + qEnvironmentVariable("DISPLAY");
}

// Qt ends a program it cannot give a window with an abort and a core dump;
// this ends it with a plain sentence instead.
[[noreturn]] void CannotOpenWindow(const QString& reason)
{
    std::fprintf(stderr, "%s: cannot open the window: %s.\n", startingProgram.constData(),
                 qPrintable(reason));
    std::exit(1);
}

void NoteStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) CannotOpenWindow(DisplayName() + QStringLiteral(" cannot be reached"));
    if (type != QtDebugMsg && type != QtInfoMsg) startMessages << message;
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

TApplication* Application = &theApplication;

// Reached with the toolkit still up only through exit() in the message loop,
// Qt's answer to a display that went away: the toolkit is then mid-event and
// cannot be torn down, so it is left to the end of the process.
TApplication::~TApplication()
{
    if (!qt_) return;
    abandonedForms = new std::vector<std::unique_ptr<TForm>>(std::move(forms_));
    abandonedTranslations = qtTranslations_.release();
    abandonedQt = qt_.release();
}

void TApplication::Initialize(char* programPath)
{
    argv_[0] = programPath;
    startingProgram = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY") && !Set("QT_QPA_PLATFORM"))
        CannotOpenWindow(QStringLiteral("no display is set (DISPLAY is empty)"));
    // Under Wayland the window goes through Xwayland where it can: only X11
    // lets a window stand at its designed place and centre its message boxes
    // on the screen. A platform the user names still wins.
    if (!Set("QT_QPA_PLATFORM") && Set("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");

    const QtMessageHandler previous = qInstallMessageHandler(NoteStartMessage);
    qt_ = std::make_unique<QApplication>(argc_, argv_);
    qInstallMessageHandler(previous);
    for (const QString& message : std::exchange(startMessages, {}))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    qtTranslations_ = InstallQtTranslations();
}

TApplication::DesignFaceAsDefault::DesignFaceAsDefault() : previous_(QApplication::font())
{
    QApplication::setFont(TForm::DesignFace());
}

TApplication::DesignFaceAsDefault::~DesignFaceAsDefault()
{
    QApplication::setFont(previous_);
}

void TApplication::Run()
{
    if (!mainForm_) return;
    if (!iconPath_.isEmpty()) {
        // After the window's first frame: reading the picture loads Qt's image
        // plugins, which would hold that frame back.
        const QString path = iconPath_;
        auto* firstPaint =
            new FirstPaint(mainForm_, [path] { QApplication::setWindowIcon(QIcon(path)); });
        mainForm_->installEventFilter(firstPaint);
    }
    mainForm_->show();
    QApplication::exec();
    // Freed here, not at static destruction, when Qt's own globals are gone.
    mainForm_ = nullptr;
    forms_.clear();
    qtTranslations_.reset();
    qt_.reset();
}

QString TApplication::Title() const
{
    return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

void TApplication::ShowException(const std::exception& failure)
{
    QString message = QString::fromUtf8(failure.what());
    if (!message.endsWith('.')) message += '.';
    MessageBoxes().ShowError(message);
}

QString TitleFromExecutablePath(const QString& path)
{
    const QString name = QFileInfo(path).completeBaseName();
    return name.left(1) + name.mid(1).toLower();
}
