// The whole OK command, in the real window on Qt's offscreen platform, on three
// fuzzed texts and the state the earlier inputs left: nothing may crash, and
// the state rules must hold. The input is the three texts, split at newlines;
// the first byte picks the decimal separator.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CrankAngle.h"
#include "Exceptions.h"
#include "ExtendedBits.h"
#include "FloatEnvironment.h"
#include "FloatToStr.h"
#include "RecordingMessageDisplay.h"
#include "StrToFloat.h"
#include "Unit1.h"

namespace {

// Made once and never freed: Qt must not be torn down by the exit handlers.
QApplication* application = nullptr;
TForm1* form = nullptr;
RecordingMessageDisplay* boxes = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    SetArithmeticEnvironment();
    application = new QApplication(*argc, *argv);
    boxes = new RecordingMessageDisplay;
    form = new TForm1;
    form->show();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    FormatSettings.DecimalSeparator = data[0] % 2 ? ',' : '.';
    std::string texts[3];
    int box = 0;
    for (std::size_t i = 1; i < size; ++i) {
        if (data[i] == '\n' && box < 2)
            ++box;
        else
            texts[box] += static_cast<char>(data[i]);
    }
    TEdit* edits[3] = {form->loket, form->hajt, form->tav};
    for (int i = 0; i < 3; ++i)
        edits[i]->setText(
            QString::fromUtf8(texts[i].data(), static_cast<qsizetype>(texts[i].size())));

    // What the rules say: the boxes convert in order up to the first that fails.
    TCrankState expected = CrankState;
    Extended* fields[3] = {&expected.Stroke, &expected.RodLength, &expected.PistonFromTdc};
    bool inputFailed = false;
    for (int i = 0; i < 3 && !inputFailed; ++i) {
        try {
            *fields[i] = StrToFloat(edits[i]->Utf8Text());
        } catch (const EConvertError&) {
            inputFailed = true;
        }
    }
    bool computeFailed = false;
    try {
        ComputeCrankAngle(expected);
    } catch (const EMathError&) {
        computeFailed = true;
    }
    const QString szogBefore = form->szog->text();

    boxes->shown.clear();
    // click(), not QTest::mouseClick: QTest's simulated mouse clock is an int of
    // milliseconds that overflows after a few million clicks.
    form->Button1->click();

    if (!SameBits(CrankState.Stroke, expected.Stroke) ||
        !SameBits(CrankState.RodLength, expected.RodLength) ||
        !SameBits(CrankState.PistonFromTdc, expected.PistonFromTdc) ||
        !SameBits(CrankState.Angle, expected.Angle) ||
        !SameBits(CrankState.AngleRounded, expected.AngleRounded))
        std::abort();
    const qsizetype messages = (inputFailed ? 1 : 0) + (computeFailed ? 1 : 0);
    if (boxes->shown.size() != messages) std::abort();
    if (inputFailed && boxes->shown.first() != NumberInputMessage) std::abort();
    if (computeFailed && !boxes->shown.last().startsWith("error: ")) std::abort();
    const QString szog =
        computeFailed ? szogBefore : QString::fromStdString(FloatToStr(CrankState.AngleRounded));
    if (form->szog->text() != szog) std::abort();
    return 0;
}
