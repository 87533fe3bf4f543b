#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QMenu>
#include <QTest>
#include <QTranslator>

#include "QtTranslations.h"
#include "ShownWindow.h"

namespace {

const char* const kVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the four variables gettext reads, and puts them back when it goes.
class MessagesEnvironment {
public:
    MessagesEnvironment(const QString& language, const QString& all, const QString& messages,
                        const QString& lang)
    {
        const QString values[] = {language, all, messages, lang};
        for (int i = 0; i < 4; ++i) {
            saved_[i] = qgetenv(kVariables[i]);
            if (values[i].isEmpty())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], values[i].toUtf8());
        }
    }
    ~MessagesEnvironment()
    {
        for (int i = 0; i < 4; ++i) {
            if (saved_[i].isNull())
                qunsetenv(kVariables[i]);
            else
                qputenv(kVariables[i], saved_[i]);
        }
    }

private:
    QByteArray saved_[4];
};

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
    void messagesLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("all");
        QTest::addColumn<QString>("messages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        auto row = [](const char* name, const char* language, const char* all, const char* messages,
                      const char* lang, const char* expected) {
            QTest::newRow(name) << language << all << messages << lang << expected;
        };
        row("nothing set", "", "", "", "", "C");
        row("LANG", "", "", "", "hu_HU.UTF-8", "hu_HU");
        row("LC_MESSAGES over LANG", "", "", "en_US.UTF-8", "hu_HU.UTF-8", "en_US");
        row("LC_ALL over both", "", "de_DE.UTF-8", "en_US.UTF-8", "hu_HU.UTF-8", "de_DE");
        row("LANGUAGE first", "hu:en", "en_US.UTF-8", "", "", "hu");
        row("LANGUAGE not under C", "hu", "C.UTF-8", "", "", "C");
        row("modifier dropped", "", "", "", "de_DE.UTF-8@euro", "de_DE");
    }

    void messagesLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, all);
        QFETCH(QString, messages);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        const MessagesEnvironment environment(language, all, messages, lang);
        QCOMPARE(MessagesLanguage(), expected);
    }

    void debianShipsTheHungarianFile()
    {
        QVERIFY(
            QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_hu.qm"));
    }

    // A Hungarian desktop gets Hungarian menus, and the menu's Paste still
    // keeps the first line; the window's own texts do not change.
    void hungarianDesktop()
    {
        const MessagesEnvironment environment("", "", "", "hu_HU.UTF-8");
        const std::unique_ptr<QTranslator> translator = InstallQtTranslations();
        QVERIFY(translator);
        ShownWindow window;
        QVERIFY(window.Open());
        TEdit& box = *window.form().loket;
        const QStringList texts = MenuTexts(box);
        QCOMPARE(texts.first(), QString::fromUtf8("&Visszavonás"));
        QVERIFY(!texts.contains("&Paste"));
        QCOMPARE(window.form().Label2->text(), QString::fromUtf8("Lökethossz :"));
        QCOMPARE(window.form().Button1->text(), QString("OK"));

        QApplication::clipboard()->setText("70\n");
        box.clear();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                box.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&box, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste")) action->trigger();
        menu->close();
        QCOMPARE(box.text(), QString("70"));
        window.Close();
        QCoreApplication::removeTranslator(translator.get());
    }

    void englishDesktop()
    {
        const MessagesEnvironment environment("", "", "", "en_US.UTF-8");
        const std::unique_ptr<QTranslator> translator = InstallQtTranslations();
        TEdit box;
        QCOMPARE(MenuTexts(box).first(), QString("&Undo"));
        if (translator) QCoreApplication::removeTranslator(translator.get());
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "QtTranslationsTest.moc"
