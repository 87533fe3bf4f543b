#include "FormatSettings.h"

#include <langinfo.h>
#include <locale.h>

#include <cstring>

TFormatSettings FormatSettings;

TFormatSettings FormatSettingsOfLocale(const char* name)
{
    TFormatSettings settings;
    // newlocale() rather than setlocale(): it reads the environment without
    // changing the locale of the process.
    locale_t numeric = newlocale(LC_NUMERIC_MASK, name, static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) return settings;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    if (radix != nullptr && std::strlen(radix) == 1 && radix[0] > ' ' && radix[0] <= '~')
        settings.DecimalSeparator = radix[0];
    freelocale(numeric);
    return settings;
}

void GetFormatSettings()
{
    FormatSettings = FormatSettingsOfLocale("");
}
