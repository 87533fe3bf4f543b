/*
 * Drives the real main window with simulated keys, clicks and focus changes, then compares what
 * its widgets show with literal expected values. Qt Test calls init() before and cleanup() after
 * each test function and each data row, so a test may edit boxes or move focus without affecting
 * the next. A slot ending in _data fills the table that the slot of the same name without the
 * suffix reads with QFETCH. The focus and key tests rely on the window being active, which init()
 * waits for.
 */
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "ShownWindow.h"
#include "TEdit.h"
#include "Unit1.h"

// The window as a person meets it: its design as loaded, focus, keys.
class MainWindowTest : public QObject {
    Q_OBJECT

private:
    // Holds a form only between init() and cleanup(); form() and boxes() dereference pointers that
    // are empty outside that span.
    ShownWindow window_;

    // Searches the form's children at any depth by object name and gives null when none matches,
    // so a name must be spelled as in the design.
    QWidget* Control(const QString& name) { return window_.form().findChild<QWidget*>(name); }

private slots:
    // The warning pattern is set before Open() because the form makes its connections while it is
    // being constructed. Qt Test drops the pattern when a test ends, so it is set anew each time.
    void init()
    {
        QTest::failOnWarning(QRegularExpression("QObject::connect"));
        QVERIFY(window_.Open());
    }
    // A failed QVERIFY or QCOMPARE returns from the test at once, so closing the window here still
    // happens where a last line in the test would be skipped.
    void cleanup() { window_.Close(); }

    void window()
    {
        QCOMPARE(window_.form().objectName(), QString("Form1"));
        QCOMPARE(window_.form().windowTitle(), QString("Tenkaro-13"));
        QCOMPARE(window_.form().pos(), QPoint(50, 50));
        // 372 × 386 outside, less a frame of 4 and a 19-pixel caption.
        QCOMPARE(window_.form().size(), QSize(364, 359));
        QCOMPARE(window_.form().font().pixelSize(), 23);
        QCOMPARE(window_.form().palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(window_.form().palette().color(QPalette::Window),
                 QApplication::palette().color(QPalette::Button));
    }

    void design_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("color");

        const QColor maroon(128, 0, 0), black(0, 0, 0);
        // Taken from the application's palette, not the form's: the form's own text colour is
        // maroon, so a label expected in this colour must not inherit from its parent.
        const QColor windowText = QApplication::palette().color(QPalette::WindowText);
        // The name goes in twice, as the row's tag and as the first column. The values must be
        // streamed in the order and types of the addColumn calls above.
        auto row = [](const char* name, QRect geometry, const QString& text, int size, bool bold,
                      QColor color) {
            QTest::newRow(name) << name << geometry << text << size << bold << color;
        };
        row("Label6", {96, 8, 181, 37}, "Tenkaro-13", 32, true, maroon);
        row("Label1", {128, 48, 98, 13}, QString::fromUtf8("motorépítőknek"), 11, false, maroon);
        row("Label2", {24, 88, 117, 24}, QString::fromUtf8("Lökethossz :"), 19, true, windowText);
        row("loket", {224, 88, 49, 28}, "65", 16, false, windowText);
        row("Label8", {296, 88, 35, 24}, "mm", 19, true, windowText);
        row("Label3", {24, 136, 149, 24}, QString::fromUtf8("Hajtókar hossz :"), 19, true,
            windowText);
        row("hajt", {224, 136, 49, 28}, "145", 16, false, windowText);
        row("Label9", {296, 136, 35, 24}, "mm", 19, true, windowText);
        row("Label5", {24, 184, 187, 24}, QString::fromUtf8("Dugattyú a FHP-tól :"), 19, true,
            windowText);
        row("tav", {224, 184, 49, 28}, "3", 16, false, windowText);
        row("Label11", {296, 184, 35, 24}, "mm", 19, true, windowText);
        row("Button1", {24, 232, 145, 41}, "OK", 19, false, black);
        row("Label4", {24, 296, 153, 24}, QString::fromUtf8("Szög a FHP-tól :"), 19, true,
            windowText);
        row("Label7", {192, 296, 14, 29}, "+", 23, false, maroon);
        row("Label12", {208, 296, 8, 32}, "-", 27, false, maroon);
        row("szog", {224, 296, 57, 28}, "", 16, false, maroon);
        row("Label10", {304, 296, 28, 24}, "fok", 19, true, windowText);
    }

    void design()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QColor, color);

        QWidget* control = Control(name);
        // Ends the row when the name finds nothing, before the pointer is used.
        QVERIFY(control);
        QCOMPARE(control->pos(), geometry.topLeft());
        QCOMPARE(control->font().pixelSize(), pixelSize);
        QCOMPARE(control->font().bold(), bold);
        // QFontInfo tells which face was really resolved, where font().family() would only repeat
        // the one requested.
        QVERIFY(QFontInfo(control->font()).family() != QString("DejaVu Sans"));

        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->palette().color(QPalette::WindowText), color);
            QVERIFY(label->autoFillBackground());
            QCOMPARE(label->palette().color(QPalette::Window),
                     window_.form().palette().color(QPalette::Window));
            // Labels size themselves to their text, which in the substitute
            // font is close to the design's. Label1's line is this program's own.
            QCOMPARE(label->size(), label->sizeHint());
            // The tolerance is a tenth of the design width, but at least 2 pixels. Label6, 181
            // wide, may differ by 18, and the check below caps it at 183, so 163 to 183 passes;
            // Label12, 8 wide, passes from 6 to 10.
            if (name != "Label1")
                QVERIFY(qAbs(label->width() - geometry.width()) <= qMax(2, geometry.width() / 10));
            QVERIFY(label->width() <= geometry.width() + 2);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
            QCOMPARE(edit->palette().color(QPalette::Text), color);
            QCOMPARE(edit->size(), geometry.size());
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QCOMPARE(button->palette().color(QPalette::ButtonText), color);
            QCOMPARE(button->size(), geometry.size());
            QVERIFY(button->isDefault());
        }
    }

    // Each box is expected to bear its label's text without the closing " :", as "Lökethossz :"
    // gives "Lökethossz"; the button bears its own caption.
    void accessibleNamesTellTheBoxesApart()
    {
        QStringList names;
        for (const char* name : {"loket", "hajt", "tav", "szog", "Button1"}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(Control(name));
            QVERIFY(accessible);
            names << accessible->text(QAccessible::Name);
        }
        QCOMPARE(names,
                 (QStringList{QString::fromUtf8("Lökethossz"), QString::fromUtf8("Hajtókar hossz"),
                              QString::fromUtf8("Dugattyú a FHP-tól"),
                              QString::fromUtf8("Szög a FHP-tól"), "OK"}));
    }

    void screenReaderSeesAWindowNamedByItsCaption()
    {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&window_.form());
        QVERIFY(window);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("Tenkaro-13"));
    }

    void focusStartsInLoketWithItsTextSelected()
    {
        QCOMPARE(QApplication::focusWidget(), Control("loket"));
        QCOMPARE(window_.form().loket->selectedText(), QString("65"));
    }

    // Five steps make a full circle, so the forward pass ends in loket, where the backward pass
    // needs to start. The selection check also holds for szog, whose text and selection are both
    // empty.
    void tabGoesThroughTheBoxesThenTheButton()
    {
        QStringList forward, backward;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << QApplication::focusWidget()->objectName();
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                QCOMPARE(edit->selectedText(), edit->text());
        }
        QCOMPARE(forward, (QStringList{"hajt", "tav", "szog", "Button1", "loket"}));
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << QApplication::focusWidget()->objectName();
            if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
                QCOMPARE(edit->selectedText(), edit->text());
        }
        QCOMPARE(backward, (QStringList{"Button1", "szog", "tav", "hajt", "loket"}));
    }

    void mouseClickPlacesTheCursorWithoutSelecting()
    {
        // The point is near the left edge and halfway down the 28-pixel box.
        QTest::mouseClick(window_.form().hajt, Qt::LeftButton, {}, QPoint(5, 14));
        QCOMPARE(QApplication::focusWidget(), Control("hajt"));
        QVERIFY(!window_.form().hajt->hasSelectedText());
    }

    // setFocus() without a reason passes OtherFocusReason, for which a plain QLineEdit does not
    // select its text.
    void programmaticFocusSelects()
    {
        window_.form().tav->setFocus();
        QCOMPARE(window_.form().tav->selectedText(), QString("3"));
    }

    void enterClicksOkFromEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("key");
        for (const char* name : {"loket", "hajt", "tav", "szog", "Button1"}) {
            QTest::addRow("Return in %s", name) << name << int(Qt::Key_Return);
            QTest::addRow("keypad Enter in %s", name) << name << int(Qt::Key_Enter);
        }
    }

    void enterClicksOkFromEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(int, key);
        Control(name)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Stroke 65 gives a crank radius of 32.5; with rod 145 and the piston 3 below top dead
        // centre, the cosine is 10481.5 / 11342.5, about 0.9241, hence 22.47 degrees.
        QCOMPARE(window_.form().szog->text(), QString("22.47"));
        QVERIFY(window_.boxes().shown.isEmpty());
        QCOMPARE(QApplication::focusWidget(), Control(name));
    }

    void spaceClicksTheFocusedButton()
    {
        window_.form().Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(window_.form().Button1, Qt::Key_Space);
        QCOMPARE(window_.form().szog->text(), QString("22.47"));
    }

    void spaceInABoxIsText()
    {
        QTest::keyClick(window_.form().loket, Qt::Key_Space);
        // The space replaces the "65" selected at opening, so it stands alone; szog staying empty
        // shows that no calculation ran.
        QCOMPARE(window_.form().loket->text(), QString(" "));
        QCOMPARE(window_.form().szog->text(), QString());
    }

    void escapeDoesNothing()
    {
        for (const char* name : {"loket", "szog", "Button1"}) {
            Control(name)->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        }
        QVERIFY(window_.form().isVisible());
        QCOMPARE(window_.form().szog->text(), QString());
        QVERIFY(window_.boxes().shown.isEmpty());
    }

    // Button1Click writes szog but never reads it, so "abc" is overwritten without a complaint
    // about its not being a number.
    void szogIsAnOrdinaryEditableBox()
    {
        window_.form().szog->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(window_.form().szog, "abc");
        QCOMPARE(window_.form().szog->text(), QString("abc"));
        QTest::keyClick(window_.form().szog, Qt::Key_Return);
        QCOMPARE(window_.form().szog->text(), QString("22.47"));
    }

    void failureIsReportedAndTheProgramRunsOn()
    {
        // A piston 70 down exceeds the stroke of 65: the cosine would be about -1.2, which no
        // angle has. The failure leaves Button1Click before szog is written, and the next Enter
        // reads the three boxes afresh.
        window_.form().tav->setText("70");
        QTest::keyClick(window_.form().tav, Qt::Key_Return);
        QCOMPARE(window_.boxes().shown, QStringList{"error: Invalid floating point operation."});
        QCOMPARE(window_.form().szog->text(), QString());
        window_.form().tav->setText("3");
        QTest::keyClick(window_.form().tav, Qt::Key_Return);
        QCOMPARE(window_.form().szog->text(), QString("22.47"));
    }

    void controlsStayPutWhenResizedOrMaximised()
    {
        QHash<QString, QRect> before;
        for (QWidget* control : window_.form().findChildren<QWidget*>())
            before[control->objectName()] = control->geometry();
        // Goes below the design size, to maximised, then above it; the waits run the event loop so
        // that each change reaches the widgets before the next.
        window_.form().resize(200, 150);
        QTest::qWait(10);
        window_.form().showMaximized();
        QTest::qWait(10);
        window_.form().resize(800, 700);
        QTest::qWait(10);
        for (QWidget* control : window_.form().findChildren<QWidget*>())
            QCOMPARE(control->geometry(), before[control->objectName()]);
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include follows because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled there.
QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
