#include <QGuiApplication>

#include "FloatEnvironment.h"
#include "FormatSettings.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int /*argc*/, char* argv[])
{
    SetArithmeticEnvironment();
    GetFormatSettings();

    Application->Initialize(argv[0]);
    Application->SetIcon(QStringLiteral(":/tenkaro-13.png"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tenkaro.tenkaro13"));
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
