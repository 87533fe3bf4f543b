/*
 * Checks how the application layer derives its title, contains failures thrown by click handlers,
 * and starts and ends a process. A small form built in code names its click handler as text, and
 * applying the design binds that name to a slot. Clicks then run inside the test process, with a
 * recording display catching the messages. Start and end are checked from outside instead, by
 * running a child program and reading its exit code and error output.
 */
#include <QDir>
#include <QProcess>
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
        // Set before ApplyDesign, which resolves the name: a name that matches no slot makes this
        // constructor throw EReadError.
        button->setProperty("OnClick", onClick);
        ApplyDesign();
    }

    TButton* button;
    int clicks = 0;

public slots:
    void Fails(QObject*) { throw EZeroDivideProbe(); }
    void Counts(QObject* sender)
    {
        // Counted before the comparison, because a failing QCOMPARE returns from this slot at
        // once.
        ++clicks;
        QCOMPARE(sender, button);
    }
    void Throws(QObject*) { throw 42; }

private:
    // A plain std::runtime_error, so the message box can only take its text from what(); the full
    // stop seen in the test is added on the way.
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
        // The last extension goes first, leaving "a.B"; then everything after the first letter is
        // lower-cased, giving "a.b".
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
        RecordingMessageDisplay boxes;
        ProbeForm failing("Fails");
        failing.button->click();
        // The second click shows that a failure leaves the button and its binding working.
        failing.button->click();
        QCOMPARE(boxes.shown, (QStringList{"error: Floating point division by zero.",
                                           "error: Floating point division by zero."}));

        // An int carries no message text, so the fixed sentence is shown instead.
        ProbeForm odd("Throws");
        odd.button->click();
        QCOMPARE(boxes.shown.last(), QString("error: Unknown failure."));

        ProbeForm counting("Counts");
        counting.button->click();
        QCOMPARE(counting.clicks, 1);
    }

    // The application object's start and end, in a program of its own: the
    // exit code is the message loop's, and a platform that cannot start ends
    // the program with one sentence, exit code 1 and no static destructors
    // run against the half-built toolkit.
    void startAndEnd_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("exitCode");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<QString>("expectedError");
        QTest::newRow("message loop ends with 0") << "offscreen"
                                                  << "0" << 0 << "";
        // A second, nonzero code tells a passed-on result from a constant 0. The empty error text
        // in these two rows is not compared.
        QTest::newRow("message loop ends with 3") << "offscreen"
                                                  << "3" << 3 << "";
        QTest::newRow("no such platform")
            << "nonsense"
            << "0" << 1
            << "StartChild: cannot open the window: the Qt platform \"nonsense\" is not "
               "installed.\n";
        QTest::newRow("platform that cannot start")
            << "eglfs"
            << "0" << 1
            << "StartChild: cannot open the window: the Qt platform \"eglfs\" could not start.\n";
    }

    void startAndEnd()
    {
        QFETCH(QString, platform);
        QFETCH(QString, exitCode);
        QFETCH(int, expectedCode);
        QFETCH(QString, expectedError);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        environment.insert("START_EXIT_CODE", exitCode);
        environment.insert("XDG_RUNTIME_DIR", QDir::tempPath());
        child.setProcessEnvironment(environment);
        // START_CHILD has to be a string literal for QStringLiteral. The child gets no arguments;
        // platform and exit code reach it through the environment.
        child.start(QStringLiteral(START_CHILD), {});
        // False if the child never started or still runs after 60 seconds, so the checks below
        // read a finished process.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), expectedCode);
        const QString error = QString::fromLocal8Bit(child.readAllStandardError());
        // A failed start must match the whole error output, so a line from static destructors
        // would fail it. A normal end checks only the last line, which lets other output come
        // before it.
        if (expectedCode == 1)
            QCOMPARE(error, expectedError);
        else
            QVERIFY2(error.endsWith("static destructors ran\n"), qPrintable(error));
    }

    void misboundHandlerIsRefusedAtLoad()
    {
        // Thrown while the form is constructed, before any click.
        QVERIFY_THROWS_EXCEPTION(EReadError, ProbeForm("Button1Clik"));
    }
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
