#include "TApplication.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

#include "Dialogs.h"
#include "TForm.h"

namespace {

TApplication theApplication;

// The program's name while the toolkit starts, for the sentence below.
QByteArray startingProgram;

// Qt ends a program it cannot give a window with an abort and a core dump;
// this ends it with a plain sentence instead.
[[noreturn]] void CannotOpenWindow(const QString& reason)
{
    std::fprintf(stderr, "%s: cannot open the window: %s\n", startingProgram.constData(),
                 qPrintable(reason));
    std::exit(1);
}

void ReportStartFailure(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) CannotOpenWindow(message.section('\n', 0, 0));
    if (type != QtDebugMsg && type != QtInfoMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool DisplayNamed()
{
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return true;
    }
    return false;
}

}  // namespace

TApplication* Application = &theApplication;

void TApplication::Initialize(char* programPath)
{
    argv_[0] = programPath;
    startingProgram = QFileInfo(QString::fromLocal8Bit(programPath)).fileName().toLocal8Bit();
    if (!DisplayNamed()) CannotOpenWindow(QStringLiteral("no display is set (DISPLAY is empty)"));

    const QtMessageHandler previous = qInstallMessageHandler(ReportStartFailure);
    qt_ = std::make_unique<QApplication>(argc_, argv_);
    qInstallMessageHandler(previous);
}

void TApplication::Run()
{
    if (!mainForm_) return;
    mainForm_->show();
    QApplication::exec();
    // Freed here, not at static destruction, when Qt's own globals are gone.
    mainForm_ = nullptr;
    forms_.clear();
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
