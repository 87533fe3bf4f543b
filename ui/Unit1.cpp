#include "Unit1.h"

#include "Announce.h"
#include "CrankAngle.h"
#include "DesignFace.h"
#include "Dialogs.h"
#include "Exceptions.h"
#include "FloatToStr.h"
#include "StrToFloat.h"

TForm1* Form1 = nullptr;

TCrankState CrankState;

const QString NumberInputMessage = QStringLiteral(
    "Csak számot adj meg!  Elképzelhető az is, hogy a tizedes pontokat tizedes "
    "vesszőkre kellene átírni vagy fordítva.");

TForm1::TForm1(QWidget* owner) : TForm(owner)
{
    RegisterDesignFace();
    const DesignFaceAsDefault face;
    setupUi(this);
    ApplyDesign();
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    // Each length is kept as soon as it converts; the first that does not ends
    // the reading, and the angle is computed all the same from what is held.
    // Any other failure (memory, say) leaves the command for the failure report.
    try {
        CrankState.Stroke = StrToFloat(loket->Utf8Text());
        CrankState.RodLength = StrToFloat(hajt->Utf8Text());
        CrankState.PistonFromTdc = StrToFloat(tav->Utf8Text());
    } catch (const EConvertError&) {
        ShowMessage(NumberInputMessage);
    }
    ComputeCrankAngle(CrankState);
    szog->SetUtf8Text(FloatToStr(CrankState.AngleRounded));
    // Spoken without taking the focus from where the user pressed Enter; a
    // failure above has already left for its report and announces nothing.
    Announce(szog, QStringLiteral("± %1 %2").arg(szog->text(), Label10->text()));
}
