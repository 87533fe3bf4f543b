#pragma once

#include <QString>
#include <memory>

class QTranslator;

// The language the user reads messages in, as gettext finds it: the first
// entry of LANGUAGE, unless the locale is C; else LC_ALL, LC_MESSAGES, LANG,
// the first one set; "C" when none is. Without codeset or modifier: "hu_HU".
QString MessagesLanguage();

// Qt's own translations (Debian's qt6-translations-l10n) for that language,
// installed for the texts Qt itself shows, such as an edit box's context
// menu. The program's own texts are not translated. Null where none is found.
std::unique_ptr<QTranslator> InstallQtTranslations();
