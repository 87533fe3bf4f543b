#pragma once

// The number format of the user's regional settings.
struct TFormatSettings {
    char DecimalSeparator = '.';
};

// The settings in force for the whole program, read by GetFormatSettings().
extern TFormatSettings FormatSettings;

// Reads the regional settings as POSIX gives them (LC_ALL, then LC_NUMERIC,
// then LANG) into FormatSettings. A locale that is not installed, or whose
// decimal symbol is not a single printable ASCII character or is one the
// number grammar reads (a digit, a sign, "e" or "E"), leaves the point.
void GetFormatSettings();

// The settings of the named locale; "" names the one the environment selects.
TFormatSettings FormatSettingsOfLocale(const char* name);
