/*
 * Presses OK on a real TForm1 with chosen box texts, decimal separator and held CrankState, then
 * compares the messages shown, the szog text and the held lengths. The outcome depends on two
 * globals as well as on the boxes, so init puts CrankState and FormatSettings back before each
 * test and each data row. A RecordingMessageDisplay collects the messages in the order they come.
 * The global operator new is replaced too, so that one test can make a single allocation fail in
 * the middle of a command.
 */
#include <QTest>
#include <cstdlib>
#include <new>

#include "FormatSettings.h"
#include "RecordingMessageDisplay.h"
#include "Unit1.h"

// The rows carry whole states, and addColumn and QFETCH need a type that Qt's meta-type system
// knows. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(TCrankState)

namespace {

const TCrankState kAtStart{};
// The three lengths, the angle and the rounded angle that a successful command on 65, 145 and 3
// leaves behind. A row that starts from it and types another length can tell a kept value from a
// newly read one.
const TCrankState kAfterDefaults{65, 145, 3, 22.468L, 22.47L};

// A seam for running out of memory: while set, an allocation of exactly this
// many bytes fails, as it would on a machine without them.
std::size_t refusedAllocation = 0;

}  // namespace

void* operator new(std::size_t size)
{
    // Zero means that nothing is refused, so a request for zero bytes must not match it.
    if (size == refusedAllocation && size != 0) throw std::bad_alloc();
    // malloc(0) may return null, which would look like a failure, while operator new has to return
    // a valid pointer even for zero bytes.
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept
{
    std::free(block);
}
// Replaced along with the plain form, since the compiler may call either one for a block that came
// from the malloc above.
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

class OkCommandTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        CrankState = TCrankState{};
        FormatSettings = TFormatSettings{};
    }

    // The expected angles follow from the crank triangle. With r as half the stroke and d = r +
    // rod - distance, the cosine is (r² + d² - rod²) / (2rd). For 65, 145 and 3, r is 32.5 and d
    // is 174.5, so the cosine is 10481.5 / 11342.5 = 0.9241 and the angle 22.47 degrees.
    void command_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<TCrankState>("held");
        QTest::addColumn<QString>("loket");
        QTest::addColumn<QString>("hajt");
        QTest::addColumn<QString>("tav");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("szog");
        QTest::addColumn<TCrankState>("lengths");  // Stroke, RodLength, PistonFromTdc after

        const QString before = "previous";
        const QStringList none;
        const QStringList input{NumberInputMessage};
        const QString invalid = "error: Invalid floating point operation.";
        const TCrankState defaults{65, 145, 3};

        // Fixes the type and order of the values at compile time; QTest itself checks a streamed
        // value against its column only when the test runs.
        auto row = [](const char* name, char separator, const TCrankState& held,
                      const QString& loket, const QString& hajt, const QString& tav,
                      const QStringList& messages, const QString& szog,
                      const TCrankState& lengths) {
            QTest::newRow(name) << separator << held << loket << hajt << tav << messages << szog
                                << lengths;
        };
        row("defaults, point", '.', kAtStart, "65", "145", "3", none, "22.47", defaults);
        row("defaults, comma", ',', kAtStart, "65", "145", "3", none, "22,47", defaults);
        row("top dead centre", '.', kAtStart, "65", "145", "0", none, "0", TCrankState{65, 145, 0});
        row("bottom dead centre", '.', kAtStart, "65", "145", "65", none, "180",
            TCrankState{65, 145, 65});
        // Typed lengths whose rounded cosine lands just beyond ±1.
        row("typed engine at top dead centre, point", '.', kAtStart, "86.4", "143.5", "0", none,
            "0", TCrankState{86.4L, 143.5L, 0});
        row("typed engine at top dead centre, comma", ',', kAtStart, "86,4", "143,5", "0", none,
            "0", TCrankState{86.4L, 143.5L, 0});
        // The L suffix keeps the expected lengths in extended precision: 86.4 has no exact binary
        // form, so a double literal would differ from the extended value.
        row("typed engine at bottom dead centre, point", '.', kAtStart, "86.4", "143.5", "86.4",
            none, "180", TCrankState{86.4L, 143.5L, 86.4L});
        row("typed engine at bottom dead centre, comma", ',', kAtStart, "86,4", "143,5", "86,4",
            none, "180", TCrankState{86.4L, 143.5L, 86.4L});
        // Half the stroke is not a quarter turn: d equals the rod here, so the cosine is 32.5 /
        // 290 = 0.1121 and not 0.
        row("half stroke", '.', kAtStart, "65", "145", "32.5", none, "83.57",
            TCrankState{65, 145, 32.5L});
        row("half stroke, comma", ',', kAtStart, "65", "145", "32,5", none, "83,57",
            TCrankState{65, 145, 32.5L});
        row("blanks around", '.', kAtStart, "  65  ", "145 ", " 3", none, "22.47", defaults);
        row("exponents and sign", '.', kAtStart, "6.5E1", "1.45e+2", "+3", none, "22.47", defaults);
        row("exponent without digits", '.', kAtStart, "65E", "145e", "3", none, "22.47", defaults);
        row("separator alone is zero", '.', kAtStart, "65", "145", ".", none, "0",
            TCrankState{65, 145, 0});
        // A failed conversion keeps the held value and stops the reading; the
        // angle comes from what is held.
        row("comma in point settings keeps the held distance", '.', kAfterDefaults, "70", "145",
            "3,5", input, "21.49", TCrankState{70, 145, 3});
        // The stroke 70 is read before the distance fails, so the angle is that of 70, 145 and the
        // held 3: 11529 / 12390 = 0.9305, or 21.49 degrees.
        row("point in comma settings", ',', kAfterDefaults, "70", "145", "3.5", input, "21,49",
            TCrankState{70, 145, 3});
        row("boxes after the failing one are not read", '.', kAfterDefaults, "x", "999", "0", input,
            "22.47", defaults);
        row("sign alone", '.', kAfterDefaults, "65", "-", "0", input, "22.47", defaults);
        // With all lengths held at zero the quotient is 0 / 0, an invalid operation and not a
        // division by zero.
        row("empty stroke at start: message, then invalid operation", '.', kAtStart, "", "145", "3",
            (input + QStringList{invalid}), before, kAtStart);
        // The failing rod stops the reading before the 3, so the distance stays 0. Then d equals
        // r, the cosine is 1 and the angle 0.
        row("empty rod at start gives 0", '.', kAtStart, "65", "", "3", input, "0",
            TCrankState{65, 0, 0});
        // Failures of the computation reach the report; szog keeps its text.
        row("beyond bottom dead centre", '.', kAtStart, "65", "145", "70", QStringList{invalid},
            before, TCrankState{65, 145, 70});
        row("no stroke", '.', kAtStart, "0", "145", "3",
            QStringList{"error: Floating point division by zero."}, before, TCrankState{0, 145, 3});
        // 177.5 is 32.5 + 145, so d is 0 and the divisor 2rd vanishes.
        row("pin on the crank axis", '.', kAtStart, "65", "145", "177.5",
            QStringList{"error: Floating point division by zero."}, before,
            TCrankState{65, 145, 177.5L});
        // 1e2470 fits an 80-bit extended, whose largest value is about 1.19e4932, but its square,
        // 1e4940, does not.
        row("lengths beyond the extended squares", '.', kAtStart, "65", "1e2470", "3",
            QStringList{"error: Floating point overflow."}, before, TCrankState{65, 1e2470L, 3});
        row("beyond the extended range is no number", '.', kAfterDefaults, "1e5000", "145", "3",
            input, "22.47", defaults);
    }

    void command()
    {
        QFETCH(char, separator);
        QFETCH(TCrankState, held);
        QFETCH(QString, loket);
        QFETCH(QString, hajt);
        QFETCH(QString, tav);
        QFETCH(QStringList, messages);
        QFETCH(QString, szog);
        QFETCH(TCrankState, lengths);

        FormatSettings.DecimalSeparator = separator;
        CrankState = held;
        RecordingMessageDisplay boxes;
        TForm1 form;
        form.loket->setText(loket);
        form.hajt->setText(hajt);
        form.tav->setText(tav);
        form.szog->setText("previous");

        QTest::mouseClick(form.Button1, Qt::LeftButton);

        QCOMPARE(boxes.shown, messages);
        QCOMPARE(form.szog->text(), szog);
        QCOMPARE(CrankState.Stroke, lengths.Stroke);
        QCOMPARE(CrankState.RodLength, lengths.RodLength);
        QCOMPARE(CrankState.PistonFromTdc, lengths.PistonFromTdc);
    }

    // The state carries over from one command to the next. A failed
    // computation leaves the angle of the last good one, but the lengths it
    // read are held all the same.
    void stateCarriesOver()
    {
        RecordingMessageDisplay boxes;
        TForm1 form;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(form.szog->text(), QString("22.47"));
        const Extended angle = CrankState.Angle;

        // Beyond the stroke of 65 the cosine falls to -8412.5 / 6987.5 = -1.20, which no angle
        // has.
        form.tav->setText("70");
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(CrankState.Angle, angle);
        QCOMPARE(CrankState.AngleRounded, 22.47L);
        QCOMPARE(form.szog->text(), QString("22.47"));

        form.loket->setText("70");
        form.tav->setText("3,5");
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(CrankState.PistonFromTdc, 70.0L);
        QCOMPARE(form.szog->text(), QString("180"));  // stroke 70 and the distance 70 held
        QCOMPARE(boxes.shown,
                 (QStringList{"error: Invalid floating point operation.", NumberInputMessage}));
    }

    // Only a text that is no number brings the input message; a failure of
    // another kind while reading the boxes goes to the failure report, and
    // nothing is computed.
    void otherReadingFailuresReachTheReport()
    {
        CrankState = kAfterDefaults;
        RecordingMessageDisplay boxes;
        TForm1 form;
        form.szog->setText("previous");
        const qsizetype length = 1234567;  // its UTF-8 copy, with the terminating NUL, is refused
        form.loket->setText(QString(length, '7'));
        // Set only once the box has its text, and cleared right after the click, before a failing
        // QCOMPARE can leave the function. Left set, it would go on refusing blocks of this size
        // in later tests.
        refusedAllocation = length + 1;
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        refusedAllocation = 0;
        QCOMPARE(boxes.shown, QStringList{"error: std::bad_alloc."});
        QCOMPARE(form.szog->text(), QString("previous"));
        QCOMPARE(CrankState.Stroke, 65.0L);
        QCOMPARE(CrankState.AngleRounded, 22.47L);
    }

    // Spelt here by code points, so that a look-alike character in the
    // program's text shows: ő is U+0151, not õ or ö.
    void inputMessageIsTheWholeText()
    {
        const QString expected = QString::fromUtf16(
            u"Csak sz\u00E1mot adj meg!  Elk\u00E9pzelhet\u0151 az is, hogy a tizedes pontokat "
            u"tizedes vessz\u0151kre kellene \u00E1t\u00EDrni vagy ford\u00EDtva.");
        QCOMPARE(NumberInputMessage, expected);
        // The size counts UTF-16 units. An accented letter is one unit here; written as a letter
        // and a combining accent it would be two.
        QCOMPARE(NumberInputMessage.size(), 113);
    }

    // Text nobody could type still only gives the message.
    void hostileTextGivesTheMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a million digits and a letter") << QString(1000000, '9') + "x";
        QTest::newRow("control characters") << QString::fromUtf8(
            "6\x01\x1b"
            "5");
        // A reader that stopped at the NUL would take this for 65, the stroke already held, and
        // only the missing message would give it away.
        QTest::newRow("nul inside") << QString("65") + QChar(0) + "1";
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0666\u0665");
        QTest::newRow("fullwidth digits") << QString::fromUtf8("\uFF16\uFF15");
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
        QTest::newRow("letters") << "hatvanöt";
    }

    void hostileTextGivesTheMessage()
    {
        QFETCH(QString, text);
        CrankState = kAfterDefaults;
        RecordingMessageDisplay boxes;
        TForm1 form;
        form.loket->setText(text);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QCOMPARE(boxes.shown, QStringList{NumberInputMessage});
        QCOMPARE(CrankState.Stroke, 65.0L);
        QCOMPARE(form.szog->text(), QString("22.47"));
        QCOMPARE(form.loket->text(), text);
    }
};

QTEST_MAIN(OkCommandTest)
#include "OkCommandTest.moc"
