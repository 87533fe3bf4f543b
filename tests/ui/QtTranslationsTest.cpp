/*
 * Checks which languages the environment asks for and that Qt's own menu texts follow them while
 * the window's texts do not. A test sets the variables first, then installs the translator, and
 * only then builds the menu whose texts it reads, because Qt looks a text up when the menu is
 * made. An installed translator acts on the whole application, so it is removed again before the
 * test ends.
 */
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include "ContextMenuPaste.h"
#include "QtTranslations.h"
#include "ScopedEnvironment.h"
#include "ShownWindow.h"

namespace {

// Sets the four variables gettext reads while it lives.
class MessagesEnvironment : public ScopedEnvironment {
public:
    // All four are passed on even when blank, so that the environment the tests were started from
    // does not decide a row. They are of one type, so swapped arguments would still compile: the
    // order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    MessagesEnvironment(const QString& language, const QString& all, const QString& messages,
                        const QString& lang)
        : ScopedEnvironment({{"LANGUAGE", language.toStdString()},
                             {"LC_ALL", all.toStdString()},
                             {"LC_MESSAGES", messages.toStdString()},
                             {"LANG", lang.toStdString()}})
    {
    }
};

// Gives the entries' texts as the user reads them, without separators and without the shortcut
// behind the tab: "&Undo" and a tab with "Ctrl+Z" gives "&Undo". The caller owns a menu from
// createStandardContextMenu, hence the unique_ptr.
QStringList MenuTexts(TEdit& box)
{
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList texts;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    return texts;
}

}  // namespace

// Qt's own texts in the user's language; the window's own stay as designed.
class QtTranslationsTest : public QObject {
    Q_OBJECT

private slots:
    void messagesLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("expected");
        auto row = [](const char* name, const char* language, const char* all, const char* messages,
                      const char* lang, QStringList expected) {
            QTest::newRow(name) << language << all << messages << lang << expected;
        };
        row("nothing set", "", "", "", "", {});
        row("LANG", "", "", "", "hu_HU.UTF-8", {"hu_HU.UTF-8"});
        // Of the three locale variables a single one counts, the first that is set in the order
        // LC_ALL, LC_MESSAGES, LANG; the others add nothing to the list.
        row("LC_MESSAGES over LANG", "", "", "en_US.UTF-8", "hu_HU.UTF-8", {"en_US.UTF-8"});
        row("LC_ALL over both", "", "de_DE.UTF-8", "en_US.UTF-8", "hu_HU.UTF-8", {"de_DE.UTF-8"});
        // LANGUAGE is split at its colons and put ahead of the locale, which stays as the last
        // choice.
        row("LANGUAGE first, in its order", "eo:hu", "en_US.UTF-8", "", "",
            {"eo", "hu", "en_US.UTF-8"});
        // Where Qt's uiLanguages() would still give "hu".
        row("LANGUAGE not under C", "hu", "C.UTF-8", "", "", {});
        // The rule holds whichever variable names the locale: LC_ALL in the row before, LANG here.
        row("LANGUAGE not under POSIX", "hu", "", "", "POSIX", {});
    }

    void messagesLanguages()
    {
        QFETCH(QString, language);
        QFETCH(QString, all);
        QFETCH(QString, messages);
        QFETCH(QString, lang);
        QFETCH(QStringList, expected);
        const MessagesEnvironment environment(language, all, messages, lang);
        QCOMPARE(MessagesLanguages(), expected);
    }

    // gettext goes on down LANGUAGE to the first language it has texts for,
    // and so does the program; a modifier does not stand in the way.
    void firstLanguageWithTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("undo");
        // No Qt texts are found for eo, so the search goes on to hu and does not fall back to
        // English at once.
        QTest::newRow("eo:hu under en_US") << "eo:hu"
                                           << "en_US.UTF-8"
                                           << "&Visszavonás";
        QTest::newRow("hu_HU with a modifier") << ""
                                               << "hu_HU.UTF-8@euro"
                                               << "&Visszavonás";
        QTest::newRow("en_US") << ""
                               << "en_US.UTF-8"
                               << "&Undo";
        // The C locale switches LANGUAGE off, so the menu stays English although hu has texts.
        QTest::newRow("Hungarian LANGUAGE under C") << "hu"
                                                    << "C.UTF-8"
                                                    << "&Undo";
    }

    void firstLanguageWithTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, lang);
        QFETCH(QString, undo);
        const MessagesEnvironment environment(language, "", "", lang);
        const std::unique_ptr<QTranslator> translator = InstallQtTranslations();
        TEdit box;
        QCOMPARE(MenuTexts(box).first(), undo);
        // The pointer may be empty when nothing was installed. Otherwise the translator would
        // colour the menus of the following rows.
        if (translator) QCoreApplication::removeTranslator(translator.get());
    }

    // A Hungarian desktop gets Hungarian menus, and the menu's Paste still
    // keeps the first line; the window's own texts do not change.
    void hungarianDesktop()
    {
        const MessagesEnvironment environment("", "", "", "hu_HU.UTF-8");
        const std::unique_ptr<QTranslator> translator = InstallQtTranslations();
        // Without a translator the texts below would be English, so a missing Hungarian
        // translation is told here first.
        QVERIFY(translator);
        ShownWindow window;
        QVERIFY(window.Open());
        TEdit& box = *window.form().loket;
        const QStringList texts = MenuTexts(box);
        QCOMPARE(texts.first(), QString::fromUtf8("&Visszavonás"));
        // With the English text gone from the menu, the paste below has to find its entry by
        // something other than that text.
        QVERIFY(!texts.contains("&Paste"));
        QCOMPARE(window.form().Label2->text(), QString::fromUtf8("Lökethossz :"));
        QCOMPARE(window.form().Button1->text(), QString("OK"));

        QApplication::clipboard()->setText("70\n");
        box.clear();
        QVERIFY(PasteByContextMenu(box));
        QCOMPARE(box.text(), QString("70"));
        // Closed before the translator goes, since removing one makes Qt send a language change to
        // the application's windows.
        window.Close();
        QCoreApplication::removeTranslator(translator.get());
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
