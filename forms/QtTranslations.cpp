#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QString FirstSet(std::initializer_list<const char*> variables)
{
    for (const char* variable : variables) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty()) return value;
    }
    return {};
}

}  // namespace

QString MessagesLanguage()
{
    QString locale = FirstSet({"LC_ALL", "LC_MESSAGES", "LANG"});
    locale = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX") return QStringLiteral("C");
    for (const QString& language : qEnvironmentVariable("LANGUAGE").split(u':', Qt::SkipEmptyParts))
        return language.section(u'.', 0, 0).section(u'@', 0, 0);
    return locale;
}

std::unique_ptr<QTranslator> InstallQtTranslations()
{
    const QString language = MessagesLanguage();
    if (language == u"C") return nullptr;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}
