#include "FloatToStr.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr int kSignificantDigits = 15;

// "e+15" as to_chars writes it becomes "E15", "e-05" becomes "E-5".
std::string ExponentText(std::string_view exponent)
{
    std::string text = "E";
    std::size_t digits = 1;
    if (exponent[1] == '-') text += '-';
    if (exponent[1] == '-' || exponent[1] == '+') digits = 2;
    while (digits + 1 < exponent.size() && exponent[digits] == '0') ++digits;
    text.append(exponent.substr(digits));
    return text;
}

}  // namespace

std::string FloatToStr(Extended value, const TFormatSettings& settings)
{
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";

    char buffer[64];
    // to_chars knows no locale, so the toolkit's setlocale() cannot change it.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::general, kSignificantDigits);
    (void)error;  // 64 characters hold any extended value at 15 digits
    const std::string_view plain(buffer, static_cast<std::size_t>(end - buffer));

    const std::size_t exponentAt = plain.find('e');
    std::string text(plain.substr(0, exponentAt));
    if (const std::size_t point = text.find('.'); point != std::string::npos)
        text[point] = settings.DecimalSeparator;
    if (exponentAt != std::string_view::npos) text += ExponentText(plain.substr(exponentAt));
    return text;
}

std::string FloatToStr(Extended value)
{
    return FloatToStr(value, FormatSettings);
}
