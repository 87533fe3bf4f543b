/*
 * Runs the child program once per row and compares how it ended, everything it wrote to standard
 * error, and its exit code. A row is a list of NAME=value settings laid over an environment
 * cleared of the session's displays, buses and input method. Because standard error is compared
 * whole, any stray warning from Qt fails the row.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Whole starts of a program made as the calculator is (StartChild.cpp): the
// exit code, and what it says on standard error, for a start that ends as
// it should, one Qt cannot make, and one that stalls at each stage.
class StartTest : public QObject {
    Q_OBJECT

private slots:
    void start_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<int>("expectedCode");
        QTest::addColumn<QString>("expectedError");
        // Written by a static object in the child as it is destroyed. Rows that expect it end by
        // returning from main; its absence in the others shows that a failed start ends without
        // running static destructors.
        const QString ranOn = QStringLiteral("static destructors ran\n");
        // The 5 s here is the START_BOUND that start() sets by default, so the two must change
        // together. The stage's description replaces %1.
        const QString stuck = QStringLiteral(
            "StartChild: cannot open the window: after 5 s the start is still %1.\n");

        QTest::newRow("message loop ends with 0") << QStringList{} << 0 << ranOn;
        QTest::newRow("message loop ends with 3") << QStringList{"START_EXIT_CODE=3"} << 3 << ranOn;
        QTest::newRow("no such platform")
            << QStringList{"QT_QPA_PLATFORM=nonsense"} << 1
            << "StartChild: cannot open the window: the Qt platform \"nonsense\" is not "
               "installed.\n";
        QTest::newRow("platform that cannot start")
            << QStringList{"QT_QPA_PLATFORM=eglfs"} << 1
            << "StartChild: cannot open the window: the Qt platform \"eglfs\" could not start.\n";

        // The stall of 30 s far outlasts the bound of 5 s. The message names the settings in
        // force, so it repeats both the bus address given in this row and the offscreen platform
        // that start() sets.
        QTest::newRow("stalls building the toolkit")
            << QStringList{"START_STALL=toolkit", "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null"}
            << 1
            << stuck.arg(
                   "building the toolkit, where Qt waits on the input method and the "
                   "session bus (QT_QPA_PLATFORM=offscreen, "
                   "DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null); to start without them, "
                   "set QT_IM_MODULE=none DBUS_SESSION_BUS_ADDRESS=unix:path=/dev/null");
        // This stage reports the accessibility bus address instead, so that is the one the row
        // sets.
        QTest::newRow("stalls creating the window")
            << QStringList{"START_STALL=window", "AT_SPI_BUS_ADDRESS=unix:path=/dev/null"} << 1
            << stuck.arg(
                   "creating the window, where the fonts load and the accessibility bridge and "
                   "the input method connect (AT_SPI_BUS_ADDRESS=unix:path=/dev/null); to start "
                   "without the screen reader and the input method, set "
                   "AT_SPI_BUS_ADDRESS=unix:path=/dev/null QT_IM_MODULE=none");
        // The stall blocks the event loop itself, so the bound has to end the program without the
        // loop's help.
        QTest::newRow("shown, never painted, the loop stalled")
            << QStringList{"START_NO_PAINT=1", "START_STALL=loop"} << 1
            << stuck.arg(
                   "waiting for the window's first paint, where the window manager, the "
                   "accessibility bridge and the input method answer; to start without the "
                   "screen reader and the input method, set "
                   "AT_SPI_BUS_ADDRESS=unix:path=/dev/null QT_IM_MODULE=none");

        // The bound passes while these run: a start that has finished is
        // never ended.
        QTest::newRow("painted, runs past the bound")
            << QStringList{"START_BOUND=2", "START_EXIT_AFTER=4000"} << 0 << ranOn;
        // Without a paint, but with the event loop turning, the start counts as finished: the
        // program passes the bound at 2 s and ends by itself at 4 s with code 0. Together with the
        // stalled row above, this shows that a missing paint alone is no failure.
        QTest::newRow("shown, never painted, the loop runs past the bound")
            << QStringList{"START_BOUND=2", "START_NO_PAINT=1", "START_EXIT_AFTER=4000"} << 0
            << ranOn;
    }

    void start()
    {
        QFETCH(QStringList, settings);
        QFETCH(int, expectedCode);
        QFETCH(QString, expectedError);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Left in place, these could lead the child to the real display, buses or input method of
        // whoever runs the tests, and some of them would also appear in the messages compared.
        for (const char* variable :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORMTHEME", "QT_IM_MODULE",
              "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON"})
            environment.remove(variable);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Under a locale that is not UTF-8, Qt 6.8 says so as it starts.
        environment.insert("LC_ALL", "C.UTF-8");
        // Qt complains on standard error about a runtime folder that is missing or open to other
        // users, and that would spoil the comparison.
        environment.insert("XDG_RUNTIME_DIR", runtimeFolder_.path());
        environment.insert("START_BOUND", "5");
        // The row's settings go in last so that they replace the defaults above: START_BOUND=2
        // overrides the 5, and QT_QPA_PLATFORM=nonsense overrides offscreen.
        for (const QString& setting : settings)
            environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess child;
        child.setProcessEnvironment(environment);
        // START_CHILD has to be a string literal with the path of the child program, defined when
        // this test is compiled.
        child.start(QStringLiteral(START_CHILD), {});
        // Longer than the 30 s stall, so a child that its bound failed to end still runs to its
        // own end and fails on its output, not on this wait.
        QVERIFY(child.waitForFinished(60000));
        // The exit code means something just for a process that ended normally, so a crash is
        // ruled out first.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardError()), expectedError);
        QCOMPARE(child.exitCode(), expectedCode);
    }

private:
    QTemporaryDir runtimeFolder_;  // made for this user alone, as Qt wants it
};

QTEST_GUILESS_MAIN(StartTest)
#include "StartTest.moc"
