/*
 * Checks how a window title is derived from a program path, and what becomes of a click whose
 * handler throws. The title cases are pure string comparisons fed from a data table. The click
 * cases build a small form in code, naming its handler by string, and read the outcome from a
 * message recorder that stands in for real boxes.
 */
#include <QRegularExpression>
#include <QTest>

#include "Exceptions.h"
#include "RecordingMessageDisplay.h"
#include "TApplication.h"
#include "TButton.h"
#include "TForm.h"

namespace {

// A form whose design is made in code: one button, with a handler that throws
// and one that counts.
class ProbeForm : public TForm {
    Q_OBJECT

public:
    explicit ProbeForm(const QString& onClick)
    {
        button = new TButton(this);
        button->setObjectName("Button1");
        button->setProperty("OnClick", onClick);
        // Comes last, since the button's name and handler name must already be set when the design
        // is applied.
        ApplyDesign();
    }

    TButton* button;
    int clicks = 0;

public slots:
    void Fails(QObject*) { throw EZeroDivideProbe(); }
    void Counts(QObject* sender)
    {
        ++clicks;
        QCOMPARE(sender, button);
    }
    // An int carries no message text, unlike an exception derived from std::runtime_error.
    void Throws(QObject*) { throw 42; }

private:
    struct EZeroDivideProbe : std::runtime_error {
        EZeroDivideProbe() : std::runtime_error("Floating point division by zero") {}
    };
};

}  // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("as installed") << "/usr/bin/Tenkaro-13"
                                      << "Tenkaro-13";
        QTest::newRow("rest lower-cased") << "/opt/TENKARO-13"
                                          << "Tenkaro-13";
        QTest::newRow("first letter as stored") << "./tenkaro-13"
                                                << "tenkaro-13";
        QTest::newRow("extension dropped") << "C:/Apps/Tenkaro-13.exe"
                                           << "Tenkaro-13";
        // Dropping ".C" leaves "a.B", and lower-casing all after the first letter gives "a.b".
        QTest::newRow("only the last extension") << "/x/a.B.C"
                                                 << "a.b";
        QTest::newRow("accented") << QString::fromUtf8("/x/ÉLES") << QString::fromUtf8("Éles");
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TitleFromExecutablePath(path), title);
    }

    void handlerFailureStopsAtTheClick()
    {
        // Declared before the forms so that it is in place for every click and outlives them.
        RecordingMessageDisplay boxes;
        ProbeForm failing("Fails");
        failing.button->click();
        // A second click shows that the first failure left the button working.
        failing.button->click();
        QCOMPARE(boxes.shown, (QStringList{"error: Floating point division by zero.",
                                           "error: Floating point division by zero."}));

        ProbeForm odd("Throws");
        odd.button->click();
        QCOMPARE(boxes.shown.last(), QString("error: Unknown failure."));

        ProbeForm counting("Counts");
        counting.button->click();
        QCOMPARE(counting.clicks, 1);
    }

    void misboundHandlerIsRefusedAtLoad()
    {
        // No slot has this name, so the constructor itself throws and no click is needed.
        QVERIFY_THROWS_EXCEPTION(EReadError, ProbeForm("Button1Clik"));
    }
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
