#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include "ContextMenuPaste.h"
#include "FormatSettings.h"
#include "ShownWindow.h"
#include "Unit1.h"

// How the boxes take what a person puts in: of a pasted text the first line
// only, the keypad's decimal key as the regional decimal symbol, and a
// double-click on a number as the whole number.
class EditBoxTest : public QObject {
    Q_OBJECT

private:
    using Paste = void (*)(QWidget* box);

    ShownWindow window_;

    static void PasteByKeys(QWidget* box) { QTest::keySequence(box, QKeySequence::Paste); }

    static void PasteByMenu(QWidget* box) { QVERIFY(PasteByContextMenu(*box)); }

    // The clipboard's text dropped at the box's right end, from another
    // program; true when the box took it.
    static bool DropFromOutside(QWidget* box)
    {
        QMimeData data;
        data.setText(QApplication::clipboard()->text());
        QDropEvent event(QPointF(box->width() - 2, 5), Qt::CopyAction, &data, Qt::LeftButton,
                         Qt::NoModifier);
        // Straight to the box: without a drag in progress QApplication passes no drop on.
        static_cast<QObject*>(box)->event(&event);
        return event.isAccepted();
    }

    static void Drop(QWidget* box) { QVERIFY(DropFromOutside(box)); }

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
        QTest::newRow("Ctrl+V") << &PasteByKeys;
        QTest::newRow("Shift+Insert")
            << +[](QWidget* box) { QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier); };
        QTest::newRow("context menu") << &PasteByMenu;
        QTest::newRow("drop") << &Drop;
    }

    void pastedCellComputes()
    {
        QFETCH(Paste, paste);
        QApplication::clipboard()->setText("70\r\n");
        window_.form().loket->clear();
        paste(window_.form().loket);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(window_.form().loket->text(), QString("70"));
        QTest::mouseClick(window_.form().Button1, Qt::LeftButton);
        QCOMPARE(window_.boxes().shown, QStringList());
        QCOMPARE(window_.form().szog->text(), QString("21.49"));
        QCOMPARE(CrankState.Stroke, 70.0L);
    }

    // A box takes up to TEdit::kLongestText characters; a paste, drop or
    // commit that would carry it past that is refused whole, and the box keeps
    // its number.
    void refusedWholePastTheLongestText_data()
    {
        QTest::addColumn<Paste>("paste");
        QTest::newRow("Ctrl+V") << &PasteByKeys;
        QTest::newRow("context menu") << &PasteByMenu;
        QTest::newRow("drop") << +[](QWidget* box) { DropFromOutside(box); };
        QTest::newRow("input method") << +[](QWidget* box) {
            QInputMethodEvent event;
            event.setCommitString(QApplication::clipboard()->text());
            QApplication::sendEvent(box, &event);
        };
    }

    void refusedWholePastTheLongestText()
    {
        QFETCH(Paste, paste);
        TEdit& box = *window_.form().loket;
        for (const int zeros : {TEdit::kLongestText - 2, TEdit::kLongestText - 1}) {
            box.setText("65");
            box.end(false);
            QApplication::clipboard()->setText(QString(zeros, u'0'));
            paste(&box);
            QCOMPARE(box.text().size(), zeros == TEdit::kLongestText - 2 ? TEdit::kLongestText : 2);
        }
        QCOMPARE(box.text(), QString("65"));
    }

    // A drop lands beside the selection and keeps it, as QLineEdit drops:
    // with loket's "65" selected, the bound counts both characters.
    void dropOverASelectionKeepsTheBound_data()
    {
        QTest::addColumn<int>("dropped");
        QTest::addColumn<QString>("held");  // its start, or all of it
        QTest::addColumn<int>("length");
        QTest::newRow("one character") << 1 << "650" << 3;
        QTest::newRow("up to the bound") << TEdit::kLongestText - 2 << "650" << TEdit::kLongestText;
        QTest::newRow("one past the bound") << TEdit::kLongestText - 1 << "65" << 2;
    }

    void dropOverASelectionKeepsTheBound()
    {
        QFETCH(int, dropped);
        QFETCH(QString, held);
        QFETCH(int, length);
        TEdit& box = *window_.form().loket;
        box.selectAll();
        QCOMPARE(box.selectedText(), QString("65"));
        QApplication::clipboard()->setText(QString(dropped, u'0'));
        QCOMPARE(DropFromOutside(&box), length != 2);
        QCOMPARE(box.text().size(), length);
        QVERIFY2(box.text().startsWith(held), qPrintable(box.text().left(10)));
    }

    void keypadDecimalTypesTheRegionalSymbol_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("keypad");
        QTest::addColumn<QString>("typed");
        QTest::newRow("KP_Decimal, comma settings") << ',' << int(Qt::Key_Period) << true << "3,";
        QTest::newRow("KP_Decimal, point settings") << '.' << int(Qt::Key_Period) << true << "3.";
        QTest::newRow("KP_Separator, point settings") << '.' << int(Qt::Key_Comma) << true << "3.";
        QTest::newRow("KP_Separator, comma settings") << ',' << int(Qt::Key_Comma) << true << "3,";
        QTest::newRow("main keyboard's point stays") << ',' << int(Qt::Key_Period) << false << "3.";
        QTest::newRow("main keyboard's comma stays") << '.' << int(Qt::Key_Comma) << false << "3,";
    }

    void keypadDecimalTypesTheRegionalSymbol()
    {
        QFETCH(char, separator);
        QFETCH(int, key);
        QFETCH(bool, keypad);
        QFETCH(QString, typed);
        const TFormatSettings saved = FormatSettings;
        FormatSettings.DecimalSeparator = separator;
        window_.form().tav->setFocus();
        window_.form().tav->end(false);
        QTest::keyClick(window_.form().tav, Qt::Key(key),
                        keypad ? Qt::KeypadModifier : Qt::NoModifier);
        FormatSettings = saved;
        QCOMPARE(window_.form().tav->text(), typed);
    }

    // Wherever in it the double-click lands.
    void doubleClickSelectsTheWholeNumber_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");  // characters from the left
        QTest::newRow("comma, on the whole part") << ',' << "22,47" << 1;
        QTest::newRow("comma, on the fraction") << ',' << "22,47" << 4;
        QTest::newRow("point") << '.' << "22.47" << 1;
        QTest::newRow("sign and exponent") << '.' << "-6.5E+1" << 3;
    }

    void doubleClickSelectsTheWholeNumber()
    {
        QFETCH(char, separator);
        QFETCH(QString, text);
        QFETCH(int, at);
        const TFormatSettings saved = FormatSettings;
        FormatSettings.DecimalSeparator = separator;
        TEdit* box = window_.form().szog;
        box->setText(text);
        box->setCursorPosition(at);
        const QRect cursor = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        const QPoint point(cursor.center().x() + 2, box->height() / 2);  // on the character after
        QTest::mouseDClick(box, Qt::LeftButton, Qt::NoModifier, point);
        FormatSettings = saved;
        QCOMPARE(box->selectedText(), text);
    }

    // The pasted first line can be undone in one step, as any paste.
    void undoTakesThePasteBack()
    {
        QApplication::clipboard()->setText("70\n");
        PasteByKeys(window_.form().loket);
        QTest::keySequence(window_.form().loket, QKeySequence::Undo);
        QCOMPARE(window_.form().loket->text(), QString("65"));
    }
};

QTEST_MAIN(EditBoxTest)
#include "EditBoxTest.moc"
