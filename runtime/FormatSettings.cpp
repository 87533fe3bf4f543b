#include "FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

TFormatSettings FormatSettings;

namespace {

// One printable ASCII character that the number grammar cannot read as part
// of a number: not a digit, a sign or an exponent letter (white space is
// already outside the printable range).
bool UsableSeparator(const char* radix)
{
    if (radix == nullptr || std::strlen(radix) != 1) return false;
    const char c = radix[0];
    return c > ' ' && c <= '~' && !(c >= '0' && c <= '9') && std::strchr("+-eE", c) == nullptr;
}

}  // namespace

TFormatSettings FormatSettingsOfLocale(const char* name)
{
    TFormatSettings settings;
    // newlocale() rather than setlocale(): it reads the environment without
    // changing the locale of the process.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return settings;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    if (UsableSeparator(radix)) settings.DecimalSeparator = radix[0];
    freelocale(numeric);
    return settings;
}

void GetFormatSettings()
{
    FormatSettings = FormatSettingsOfLocale("");
}
