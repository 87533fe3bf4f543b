#include <QGuiApplication>

#include "DesignFace.h"
#include "Dialogs.h"
#include "Environment.h"
#include "FloatEnvironment.h"
#include "FormatSettings.h"
#include "StandardDescriptors.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int /*argc*/, char* argv[])
{
    OpenStandardDescriptors();
    SetArithmeticEnvironment();
    GetFormatSettings();

    // Under Wayland the window goes through Xwayland where it can: only X11
    // lets a window stand at its designed place and centre its message boxes
    // on the screen. A platform the user names still wins.
    if (!IsSet("QT_QPA_PLATFORM") && IsSet("DISPLAY")) qputenv("QT_QPA_PLATFORM", "xcb");
    Application->Initialize(argv);
    Application->SetIcon({QStringLiteral(":/tenkaro-13-16.png"), QStringLiteral(":/tenkaro-13.png"),
                          QStringLiteral(":/tenkaro-13-64.png"),
                          QStringLiteral(":/tenkaro-13-128.png"),
                          QStringLiteral(":/tenkaro-13-256.png")});
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tenkaro.tenkaro13"));
    // On a bare system with only the package's own fonts the desktop's
    // default can resolve to Liberation Mono.
    SetMessageFontFallback(DesignFace().family());
    Application->CreateForm(Form1);
    return Application->Run();
}
