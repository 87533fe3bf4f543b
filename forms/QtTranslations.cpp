/*
 * Picks the user's message languages from the environment and installs the first Qt translation
 * that loads for one of them.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList MessagesLanguages()
{
    QString locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty()) break;
    }
    // Only the test below uses the bare name: C.UTF-8 is cut to C and so gives no languages.
    const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.isEmpty() || name == u"C" || name == u"POSIX") return {};
    // With only LANGUAGE=de:fr and LANG=hu_HU.UTF-8 set, this gives de, fr, hu_HU.UTF-8.
    return qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts) << locale;
}

std::unique_ptr<QTranslator> InstallQtTranslations()
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto translator = std::make_unique<QTranslator>();
    // QLocale reads the codeset and modifier away, and load() tries the
    // language's own file after the territory's ("hu_HU", then "hu").
    for (const QString& language : MessagesLanguages()) {
        if (translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                             folder)) {
            // The application does not take ownership: destroying the returned pointer uninstalls
            // the translation.
            QCoreApplication::installTranslator(translator.get());
            return translator;
        }
    }
    return nullptr;
}
