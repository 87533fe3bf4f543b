#include <QScreen>
#include <QTest>

#include "TMessageBox.h"

// One monitor of 320 × 240 pixels on Qt's offscreen platform (small-monitor.json):
// smaller than a box is wide on a usual screen.
class SmallMonitorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 320, 240));
    }

    // The box is narrowed to the monitor, its text wrapped, and all of it,
    // frame included, stands on the monitor, centred.
    void boxWhollyOnTheMonitor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one line") << QString::fromUtf8("Csak számot adj meg!");
        QTest::newRow("a long sentence") << QString::fromUtf8(
            "Csak számot adj meg, a lökethossz, a hajtórúd hossza és a "
            "dugattyú távolsága a felső holtponttól mind milliméterben!");
    }

    void boxWhollyOnTheMonitor()
    {
        QFETCH(QString, text);
        TMessageBox box(QMessageBox::NoIcon, "Tenkaro-13", text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QRect monitor = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(monitor.contains(box.frameGeometry()),
                 qPrintable(QString("at %1,%2 %3x%4")
                                .arg(box.frameGeometry().x())
                                .arg(box.frameGeometry().y())
                                .arg(box.frameGeometry().width())
                                .arg(box.frameGeometry().height())));
        QVERIFY((box.frameGeometry().center() - monitor.center()).manhattanLength() <= 2);
    }
};

QTEST_MAIN(SmallMonitorTest)
#include "SmallMonitorTest.moc"
