/*
 * Opens real modal boxes through ShowMessage() and Application->ShowException() and examines them
 * while they are up. Either call blocks until its box closes, so Inspect() first queues a callback
 * that runs inside the box's own event loop, copies what it finds into a Seen and closes the box
 * as the test asks. The test compares the copy once the call has returned. A second timer ends a
 * box that the callback left open.
 */
#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>

#include "Dialogs.h"
#include "Exceptions.h"
#include "TApplication.h"

// The real boxes, closed the way a person closes them.
class MessageBoxTest : public QObject {
    Q_OBJECT

    struct Seen {
        // Plain copies, so the comparisons need no box after show() has returned. Untouched
        // defaults mean that the box was not examined.
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList buttons;
        bool modal = false;
        QPoint centreOffset;
        QString copied;
        bool fixedPitch = false;
    };

    // Runs show(), which blocks in a modal box; looks at the box and closes it with close().
    static Seen Inspect(const std::function<void()>& show,
                        const std::function<void(QMessageBox*)>& close)
    {
        Seen seen;
        // Set only as the callback's last step, so it stays false when no box was found or a check
        // inside stopped early.
        bool closed = false;
        // A zero timer waits for an event loop to run, and the next one is started by the box
        // itself within show().
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            // The frame's position and the key presses below need a box that is really on the
            // screen. On failure the macro returns from this lambda only, not from the test.
            QVERIFY(QTest::qWaitForWindowExposed(box));
            seen.caption = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
            seen.modal = box->isModal();
            seen.fixedPitch = QFontInfo(box->font()).fixedPitch();
            // Measured with the window frame included, and against the part of the screen that
            // panels leave free.
            seen.centreOffset =
                box->frameGeometry().center() - box->screen()->availableGeometry().center();
            // Must come before close(), while the box can still take the key.
            QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
            seen.copied = QGuiApplication::clipboard()->text();
            close(box);
            closed = true;
        });
        // A failed check above leaves the box open: close it at a deadline, so
        // that the test fails rather than waits on the box.
        QTimer deadline;
        deadline.setSingleShot(true);
        // In a normal run this never fires: the timer is a local and goes when Inspect() returns.
        QObject::connect(&deadline, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // qFail() records the failure but does not leave the function, so done() still
                // runs, ends the modal loop and lets show() return.
                QTest::qFail("the box was still open after 30 s", __FILE__, __LINE__);
                box->done(QDialog::Rejected);
            }
        });
        // Has to be started before show(), which does not come back while the box is open.
        deadline.start(30000);
        show();
        // The warning fails nothing by itself; the tests fail on the values left empty in seen.
        if (!closed) qWarning("no modal box was shown");
        return seen;
    }

private slots:
    void plainMessage_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("clicking OK") << "click";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("Escape") << "escape";
    }

    void plainMessage()
    {
        QFETCH(QString, how);
        const QString text = QString::fromUtf8("Csak számot adj meg!");
        // Any word other than "click" or "enter" means Escape, which QMessageBox takes as its only
        // button when there is just one.
        const Seen seen = Inspect([&] { ShowMessage(text); },
                                  [&](QMessageBox* box) {
                                      if (how == "click")
                                          QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
                                      else if (how == "enter")
                                          QTest::keyClick(box, Qt::Key_Return);
                                      else
                                          QTest::keyClick(box, Qt::Key_Escape);
                                  });
        QCOMPARE(seen.text, text);
        QCOMPARE(seen.icon, QMessageBox::NoIcon);
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.caption, QString("Messageboxtest"));  // from the executable's name
        QVERIFY(seen.modal);
        // The sum of both offsets, so 2 across and 2 down pass but 3 and 2 do not. The slack takes
        // up rounding of the centres.
        QVERIFY2(seen.centreOffset.manhattanLength() <= 4, "the box is centred on the screen");
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void copiesAsText()
    {
        const Seen seen = Inspect([] { ShowMessage("Hello"); },
                                  [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        // Caption, text and buttons stand between dashed rules, and the last rule ends with a
        // newline too. Inspect() has pressed Ctrl+C before the box is closed.
        QCOMPARE(seen.copied, QString("---------------------------\nMessageboxtest\n"
                                      "---------------------------\nHello\n"
                                      "---------------------------\nOK\n"
                                      "---------------------------\n"));
    }

    // Where the desktop's default is a typewriter face, as on a bare system
    // with only Liberation's fonts, a box takes the face the program names.
    void typewriterDefaultGivesWayToTheFallback_data()
    {
        QTest::addColumn<QString>("fallback");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("no fallback named") << "" << true;
        QTest::newRow("Liberation Sans named") << "Liberation Sans" << false;
    }

    void typewriterDefaultGivesWayToTheFallback()
    {
        QFETCH(QString, fallback);
        QFETCH(bool, fixedPitch);
        // The application font and the fallback belong to the whole process, so both are put back
        // before the final QCOMPARE, which returns at once when it fails and would leave them to
        // later tests.
        const QFont desktop = QApplication::font();
        QApplication::setFont(QFont("Liberation Mono"));
        // Makes sure the typewriter face is really installed; with a proportional substitute the
        // rows would prove nothing.
        QVERIFY(QFontInfo(QApplication::font()).fixedPitch());
        SetMessageFontFallback(fallback);
        const Seen seen = Inspect([] { ShowMessage("Hello"); },
                                  [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        SetMessageFontFallback(QString());
        QApplication::setFont(desktop);
        QCOMPARE(seen.fixedPitch, fixedPitch);
    }

    // A message gets a full stop where it has none, and one that already ends with it, like "Out
    // of memory.", does not get a second.
    void failureReport_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invalid operation") << "Invalid floating point operation"
                                           << "Invalid floating point operation.";
        QTest::newRow("division by zero") << "Floating point division by zero"
                                          << "Floating point division by zero.";
        QTest::newRow("overflow") << "Floating point overflow"
                                  << "Floating point overflow.";
        QTest::newRow("already a sentence") << "Out of memory."
                                            << "Out of memory.";
    }

    void failureReport()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        // The exception is handed over directly, without being thrown, so only the reporting is
        // under test. Its critical icon sets it apart from a plain message, which has none.
        const Seen seen = Inspect(
            [&] { Application->ShowException(Exception(message.toStdString())); },
            [](QMessageBox* box) { QTest::mouseClick(box->buttons().first(), Qt::LeftButton); });
        QCOMPARE(seen.text, shown);
        QCOMPARE(seen.icon, QMessageBox::Critical);
        QCOMPARE(seen.buttons, QStringList{"OK"});
        QCOMPARE(seen.caption, QString("Messageboxtest"));
    }
};

QTEST_MAIN(MessageBoxTest)
#include "MessageBoxTest.moc"
