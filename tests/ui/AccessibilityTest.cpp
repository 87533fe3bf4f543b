#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <QAccessible>
#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <optional>
#include <utility>

#include "FormatSettings.h"
#include "ShownWindow.h"
#include "Unit1.h"

Q_DECLARE_METATYPE(TCrankState)

namespace {

// What a screen reader hears without the focus moving: on Qt 6.8 and later an
// announcement, before it the showing of a notification, read by its name.
std::optional<QString> Announced(QAccessibleEvent* event)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (event->type() == QAccessible::Announcement)
        return static_cast<QAccessibleAnnouncementEvent*>(event)->message();
#else
    // Read by its name alone where it sits in a status bar.
    QAccessibleInterface* object = event->accessibleInterface();
    if (event->type() == QAccessible::ObjectShow && object &&
        object->role() == QAccessible::Notification)
        return object->parent()->role() == QAccessible::StatusBar
                   ? object->text(QAccessible::Name)
                   : QStringLiteral("notification outside a status bar");
#endif
    return std::nullopt;
}

// One announcement and the window as it stood at that moment.
struct Heard {
    QString text;
    QString szog;  // the result box's text
    int messages;  // message boxes shown so far
    QWidget* focus;
};

// Qt's accessibility updates go to this handler instead of the platform's.
struct Listener {
    static inline ShownWindow* window = nullptr;
    static inline QList<Heard> heard;

    static void Update(QAccessibleEvent* event)
    {
        if (std::optional<QString> text = Announced(event); text && window)
            heard << Heard{*text, window->form().szog->text(), int(window->boxes().shown.size()),
                           QApplication::focusWidget()};
    }
};

}  // namespace

// What a screen reader is told: the angle after the command, the units on focus.
class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    ShownWindow window_;

private slots:
    // As a screen reader does, turn accessibility on: Qt raises no events
    // while it is off, and the offscreen platform starts with it off.
    void initTestCase()
    {
        QPlatformAccessibility* platform =
            QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QAccessible::installUpdateHandler(Listener::Update);
    }
    void cleanupTestCase() { QAccessible::installUpdateHandler(nullptr); }

    void init()
    {
        FormatSettings = TFormatSettings{};
        QVERIFY(window_.Open());
        Listener::window = &window_;
        Listener::heard.clear();
    }
    void cleanup()
    {
        Listener::window = nullptr;
        window_.Close();
    }

    // Enter in the box just typed in: the angle is announced once it shows,
    // after any message box, and the focus stays where it was. A failure
    // goes to its report and announces nothing.
    void enterAnnouncesTheShownAngle_data()
    {
        QTest::addColumn<char>("separator");
        QTest::addColumn<TCrankState>("held");
        QTest::addColumn<QString>("tav");
        QTest::addColumn<QStringList>("announced");
        QTest::addColumn<int>("messages");

        const TCrankState defaults{65, 145, 3, 22.468L, 22.47L};
        QTest::newRow("point") << '.' << TCrankState{} << "3" << QStringList{"± 22.47 fok"} << 0;
        QTest::newRow("comma") << ',' << TCrankState{} << "3" << QStringList{"± 22,47 fok"} << 0;
        QTest::newRow("top dead centre")
            << '.' << TCrankState{} << "0" << QStringList{"± 0 fok"} << 0;
        QTest::newRow("after the input message, from the held distance")
            << '.' << defaults << "3,5" << QStringList{"± 22.47 fok"} << 1;
        QTest::newRow("failure report instead")
            << '.' << TCrankState{} << "70" << QStringList{} << 1;
    }

    void enterAnnouncesTheShownAngle()
    {
        QFETCH(char, separator);
        QFETCH(TCrankState, held);
        QFETCH(QString, tav);
        QFETCH(QStringList, announced);
        QFETCH(int, messages);

        FormatSettings.DecimalSeparator = separator;
        CrankState = held;
        TForm1& form = window_.form();
        form.tav->setText(tav);
        form.szog->setText("previous");
        form.tav->setFocus();
        QCOMPARE(QApplication::focusWidget(), form.tav);

        QTest::keyClick(form.tav, Qt::Key_Return);

        QCOMPARE(window_.boxes().shown.size(), messages);
        QStringList texts;
        for (const Heard& heard : Listener::heard) {
            texts << heard.text;
            QVERIFY2(heard.text.contains(heard.szog), qPrintable(heard.szog));
            QCOMPARE(heard.messages, messages);
            QCOMPARE(heard.focus, form.tav);
        }
        QCOMPARE(texts, announced);
        QCOMPARE(QApplication::focusWidget(), form.tav);
    }

    // A screen reader names a box by its accessible name (Orca 48) or by its
    // label (Orca 43), and then reads its description: either way the unit
    // comes once.
    void eachBoxTellsItsUnitOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("unit");

        QTest::newRow("stroke") << "loket"
                                << "mm";
        QTest::newRow("rod") << "hajt"
                             << "mm";
        QTest::newRow("piston") << "tav"
                                << "mm";
        QTest::newRow("angle") << "szog"
                               << "fok";
    }

    void eachBoxTellsItsUnitOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, unit);

        auto* control = window_.form().findChild<QWidget*>(box);
        QVERIFY(control);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        const QString description = accessible->text(QAccessible::Description);
        const auto times = [&](const QString& named) {
            const QString heard = named + u' ' + description;
            return heard.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts)
                .count(unit);
        };
        QCOMPARE(times(accessible->text(QAccessible::Name)), 1);
        QCOMPARE(times(labels.first().first->text(QAccessible::Name)), 1);
    }

    // Every text request a screen reader makes, at every offset from 0 to the
    // length, comes back with a range inside the text and the text of that
    // range: the item at the offset, the one before it ending where that one
    // begins or earlier, the one after it beginning where it ends or later,
    // the whole text as the line, and one attribute run over all of it.
    void eachBoxAnswersEveryTextRequest_data()
    {
        QTest::addColumn<QString>("text");

        QTest::newRow("empty") << "";
        QTest::newRow("a letter") << "x";
        QTest::newRow("a number") << "22.47";
        QTest::newRow("words") << "1 2,5 x";
        QTest::newRow("a line break set by the program") << "7\n0";
        QTest::newRow("a long paste of words") << QString("12345 6789 ").repeated(454);
    }

    void eachBoxAnswersEveryTextRequest()
    {
        QFETCH(QString, text);

        TNumberEdit* box = window_.form().loket;
        box->setText(text);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
        QVERIFY(accessible);
        QAccessibleTextInterface* reader = accessible->textInterface();
        QVERIFY(reader);
        const int length = int(text.size());
        QCOMPARE(reader->characterCount(), length);

        using Request = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType,
                                                              int*, int*) const;
        const auto ask = [&](Request request, int offset, QAccessible::TextBoundaryType boundary) {
            int start = -1, end = -1;
            const QString answer = (reader->*request)(offset, boundary, &start, &end);
            const bool inside = 0 <= start && start <= end && end <= length;
            return inside && answer == text.mid(start, end - start) ? std::pair{start, end}
                                                                    : std::pair{-1, -1};
        };
        const QAccessible::TextBoundaryType boundaries[] = {
            QAccessible::CharBoundary,     QAccessible::WordBoundary,
            QAccessible::SentenceBoundary, QAccessible::ParagraphBoundary,
            QAccessible::LineBoundary,     QAccessible::NoBoundary};
        for (int offset = 0; offset <= length; ++offset) {
            for (QAccessible::TextBoundaryType boundary : boundaries) {
                const QString where = QStringLiteral("boundary %1 at %2").arg(boundary).arg(offset);
                const auto at = ask(&QAccessibleTextInterface::textAtOffset, offset, boundary);
                const auto before =
                    ask(&QAccessibleTextInterface::textBeforeOffset, offset, boundary);
                const auto after =
                    ask(&QAccessibleTextInterface::textAfterOffset, offset, boundary);
                QVERIFY2(at.first >= 0 && before.first >= 0 && after.first >= 0, qPrintable(where));
                QVERIFY2(before.first == before.second || before.second <= at.first,
                         qPrintable(where));
                QVERIFY2(after.first == after.second || after.first >= at.second,
                         qPrintable(where));
                if (boundary == QAccessible::CharBoundary) {
                    const auto character =
                        offset < length ? std::pair{offset, offset + 1} : std::pair{length, length};
                    QCOMPARE(at, character);
                } else if (boundary != QAccessible::WordBoundary &&
                           boundary != QAccessible::SentenceBoundary)
                    QCOMPARE(at, (std::pair{0, length}));
            }
            int start = -1, end = -1;
            reader->attributes(offset, &start, &end);
            QCOMPARE((std::pair{start, end}), (std::pair{0, length}));
        }
    }
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
