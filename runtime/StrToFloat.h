#pragma once

#include <string_view>

#include "Extended.h"
#include "FormatSettings.h"

// Converts a text to the nearest extended value, or raises EConvertError.
//
// The text: blanks (character 32 only) around it; an optional sign; digits,
// possibly none; optionally the decimal separator and digits, possibly none;
// optionally "E" or "e", an optional sign and digits, possibly none. At least a
// digit or the separator must come before the exponent. So "1E" is 1 and "." is
// 0, while "", "+" and "1.000,5" fail, as does a value beyond the extended range.
// The separator is the settings' decimal symbol; the other of point and comma is
// no part of a number.
Extended StrToFloat(std::string_view text, const TFormatSettings& settings);
Extended StrToFloat(std::string_view text);  // with FormatSettings
