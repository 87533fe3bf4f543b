/*
 * Pastes texts into the loket box of a shown window and checks that the box takes the text up to
 * its first line break, whichever way the paste comes. The test puts its text on the application's
 * clipboard, a Paste function brings it into the box, and the box's text, or the angle computed
 * from it, is compared. The window is opened before each test row and closed after it, so a row
 * starts from the form's own texts and not from those the last row left.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <algorithm>

#include "ShownWindow.h"
#include "Unit1.h"

// A box holds what it shows: of a pasted text, the first line only.
class PasteTest : public QObject {
    Q_OBJECT

private:
    using Paste = void (*)(QWidget* box);

    ShownWindow window_;

    static void PasteByKeys(QWidget* box) { QTest::keySequence(box, QKeySequence::Paste); }

    // Goes the user's way: a context menu event, the menu that pops up, its Paste entry. A QVERIFY
    // that fails in here returns from this helper alone, so the caller has to ask whether the test
    // has failed.
    static void PasteByContextMenu(QWidget* box)
    {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                box->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        // The entry's text may go on after the name with a tab and the shortcut, so only its
        // beginning is compared.
        const auto paste = std::find_if(actions.begin(), actions.end(), [](QAction* action) {
            return action->text().startsWith("&Paste");
        });
        QVERIFY(paste != actions.end());
        (*paste)->trigger();
        // Triggering an action from code does not close its menu, and an open popup would take the
        // mouse click that follows.
        menu->close();
    }

    // Hands the clipboard's text over as a drop near the right edge of the box. QWidget keeps
    // event() protected while QObject has it public, so the call goes through the base class and
    // still reaches the box's own override.
    static void Drop(QWidget* box)
    {
        QMimeData data;
        data.setText(QApplication::clipboard()->text());
        QDropEvent event(QPointF(box->width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        // Straight to the box: without a drag in progress QApplication passes no drop on.
        static_cast<QObject*>(box)->event(&event);
        QVERIFY(event.isAccepted());
    }

private slots:
    void init() { QVERIFY(window_.Open()); }
    void cleanup() { window_.Close(); }

    // Over loket's selected "65", by Ctrl+V.
    void keepsTheFirstLine_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("held");

        QTest::newRow("LF") << "70\n"
                            << "70";
        QTest::newRow("CR LF") << "70\r\n"
                               << "70";
        QTest::newRow("CR") << "70\r"
                            << "70";
        QTest::newRow("line separator") << QString::fromUtf8("70\u2028x") << "70";
        QTest::newRow("paragraph separator") << QString::fromUtf8("70\u2029x") << "70";
        QTest::newRow("two lines") << "7\n0"
                                   << "7";
        QTest::newRow("rows of a column") << "70\n145\n3\n"
                                          << "70";
        // The first line is empty here, and pasting it over the selected "65" leaves nothing.
        QTest::newRow("a line break first empties the selection") << "\n70"
                                                                  << "";
        QTest::newRow("a tab stays") << "7\t0"
                                     << "7\t0";
        QTest::newRow("one line stays") << " 70 "
                                        << " 70 ";
    }

    void keepsTheFirstLine()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, held);
        QApplication::clipboard()->setText(clipboard);
        PasteByKeys(window_.form().loket);
        QCOMPARE(window_.form().loket->text(), held);
    }

    // Into the middle of a text, only the first line goes in.
    void insertsAtTheCursor()
    {
        QApplication::clipboard()->setText("0\n9");
        window_.form().loket->setText("75");
        // setText leaves the cursor at the end. Moved between 7 and 5, the pasted 0 gives 705 and
        // the cursor ends behind it, at 2.
        window_.form().loket->setCursorPosition(1);
        PasteByKeys(window_.form().loket);
        QCOMPARE(window_.form().loket->text(), QString("705"));
        QCOMPARE(window_.form().loket->cursorPosition(), 2);
    }

    // A spreadsheet cell with its line end, by each way of pasting into an
    // emptied loket, computes from the pasted stroke with no message.
    void pastedCellComputes_data()
    {
        QTest::addColumn<Paste>("paste");
        // QKeySequence::Paste stands for the first of the platform's paste keys, so Shift+Insert
        // needs a row of its own. The plus sign there turns the lambda into a plain function
        // pointer, the type of the column.
        QTest::newRow("Ctrl+V") << &PasteByKeys;
        QTest::newRow("Shift+Insert")
            << +[](QWidget* box) { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); };
        QTest::newRow("context menu") << &PasteByContextMenu;
        QTest::newRow("drop") << &Drop;
    }

    void pastedCellComputes()
    {
        QFETCH(Paste, paste);
        QApplication::clipboard()->setText("70\r\n");
        window_.form().loket->clear();
        paste(window_.form().loket);
        // A failure inside the paste function has ended only that function; going on would add
        // misleading failures after it.
        if (QTest::currentTestFailed()) return;
        QCOMPARE(window_.form().loket->text(), QString("70"));
        QTest::mouseClick(window_.form().Button1, Qt::LeftButton);
        QCOMPARE(window_.boxes().shown, QStringList());
        QCOMPARE(window_.form().szog->text(), QString("21.49"));
        QCOMPARE(CrankState.Stroke, 70.0L);
    }

    // The pasted first line can be undone in one step, as any paste.
    void undoTakesThePasteBack()
    {
        QApplication::clipboard()->setText("70\n");
        PasteByKeys(window_.form().loket);
        // One undo has to bring back the replaced "65", so removing the selection and inserting
        // the line count as a single step.
        QTest::keySequence(window_.form().loket, QKeySequence::Undo);
        QCOMPARE(window_.form().loket->text(), QString("65"));
    }
};

QTEST_MAIN(PasteTest)
#include "PasteTest.moc"
