#include <QScreen>
#include <QTest>

#include "ShownWindow.h"
#include "TMessageBox.h"

// Two monitors on Qt's offscreen platform: the primary one 300 pixels lower
// than the other, which stands to its right (two-monitors.json).
class MonitorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 300, 1024, 768));
    }

    // 50, 50 lies on neither monitor: the window takes the same offset into the
    // primary one.
    void windowNeverBornUnseen()
    {
        ShownWindow window;
        QVERIFY(window.Open());
        QCOMPARE(window.form().pos(), QPoint(50, 350));
        QCOMPARE(window.form().screen(), QGuiApplication::primaryScreen());
    }

    // A message box opens on the monitor of the window it stands over.
    void messageBoxOnTheWindowsMonitor_data()
    {
        QTest::addColumn<QPoint>("windowAt");
        QTest::addColumn<QPoint>("centre");
        QTest::newRow("primary") << QPoint(50, 350) << QPoint(512, 684);
        QTest::newRow("right") << QPoint(1300, 100) << QPoint(1536, 384);
    }

    void messageBoxOnTheWindowsMonitor()
    {
        QFETCH(QPoint, windowAt);
        QFETCH(QPoint, centre);
        ShownWindow window;
        QVERIFY(window.Open());
        window.form().move(windowAt);
        QTRY_COMPARE(window.form().screen()->geometry().contains(windowAt), true);
        TMessageBox box(QMessageBox::NoIcon, "Tenkaro-13", "Csak számot adj meg!");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QVERIFY2((box.frameGeometry().center() - centre).manhattanLength() <= 2,
                 qPrintable(QString("centred at %1,%2")
                                .arg(box.frameGeometry().center().x())
                                .arg(box.frameGeometry().center().y())));
    }

    // Whatever took the box off the middle of its monitor, a change of that
    // monitor's size or work area (emitted here as the platform would) brings
    // it back, whole and centred; so does the next change after the first.
    void boxCentredAgainWhenItsMonitorChanges_data()
    {
        QTest::addColumn<QPoint>("pushedTo");
        QTest::newRow("past the right edge") << QPoint(900, 500);
        QTest::newRow("above the top") << QPoint(100, 200);
    }

    void boxCentredAgainWhenItsMonitorChanges()
    {
        QFETCH(QPoint, pushedTo);
        ShownWindow window;
        QVERIFY(window.Open());
        TMessageBox box(QMessageBox::NoIcon, "Tenkaro-13", "Csak számot adj meg!");
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QSize size = box.size();
        QScreen* monitor = QGuiApplication::primaryScreen();
        for (const bool workArea : {false, true}) {
            box.move(pushedTo);
            QVERIFY(!monitor->geometry().contains(box.frameGeometry()));
            if (workArea)
                emit monitor->availableGeometryChanged(monitor->availableGeometry());
            else
                emit monitor->geometryChanged(monitor->geometry());
            QCOMPARE(box.size(), size);
            QVERIFY(monitor->geometry().contains(box.frameGeometry()));
            QVERIFY((box.frameGeometry().center() - QPoint(512, 684)).manhattanLength() <= 2);
        }
    }
};

QTEST_MAIN(MonitorsTest)
#include "MonitorsTest.moc"
