#pragma once

#include <string>

#include "Extended.h"
#include "FormatSettings.h"

// The general number format with 15 significant digits: plain notation with
// trailing zeros dropped ("22.47", "180", "0"), the exponent form ("1E15",
// "1.5E-5") only from 10^15 up and below 0.0001.
std::string FloatToStr(Extended value, const TFormatSettings& settings);
std::string FloatToStr(Extended value);  // with FormatSettings
