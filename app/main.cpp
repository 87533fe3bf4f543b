#include <QGuiApplication>

#include "DesignFace.h"
#include "Dialogs.h"
#include "FloatEnvironment.h"
#include "FormatSettings.h"
#include "Session.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int /*argc*/, char* argv[])
{
    // Before the toolkit: the session as the program finds it, and from here
    // on one bound for the whole start.
    OpenStandardDescriptors();
    StartBound start;
    SetProgramName(argv[0]);
    SetArithmeticEnvironment();
    GetFormatSettings();
    PrepareSessionForWindow();
    if (FirstPlatform() == u"xcb") {
        start.Reach(StartStage::XDisplay);
        ReachXDisplay();
    }

    // The toolkit.
    start.Reach(StartStage::Toolkit);
    // Under Wayland the window goes through Xwayland where it can: only X11
    // lets a window stand at its designed place and centre its message boxes
    // on the screen. A platform the user names still wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    StartToolkit([argv] { Application->Initialize(argv); });
    Application->SetIcon({QStringLiteral(":/tenkaro-13-16.png"), QStringLiteral(":/tenkaro-13.png"),
                          QStringLiteral(":/tenkaro-13-64.png"),
                          QStringLiteral(":/tenkaro-13-128.png"),
                          QStringLiteral(":/tenkaro-13-256.png")});
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tenkaro.tenkaro13"));
    // On a bare system with only the package's own fonts the desktop's
    // default can resolve to Liberation Mono.
    SetMessageFontFallback(DesignFace().family());

    // The form.
    start.Reach(StartStage::Window);
    Application->CreateForm(Form1);
    SayWhereScaleOutgrowsScreen(*Form1);

    // The run.
    start.FinishAtFirstPaint(*Form1);
    return Application->Run();
}
