#pragma once

#include <QStringList>
#include <memory>

class QTranslator;

// The languages the user reads messages in, in the order gettext tries them:
// the entries of LANGUAGE, then the messages locale (LC_ALL, LC_MESSAGES,
// LANG, the first one set). None where that locale is C or POSIX or unset,
// as gettext then ignores LANGUAGE too (which Qt's own uiLanguages() does not).
QStringList MessagesLanguages();

// Qt's own translations (Debian's qt6-translations-l10n) for the first of
// those languages that has them, installed for the texts Qt itself shows,
// such as an edit box's context menu. The program's own texts are not
// translated. Null where none is found.
std::unique_ptr<QTranslator> InstallQtTranslations();
