/*
 * Turns typed text into an extended number in two stages: a scanner checks it against the input
 * grammar while building a plain C spelling, then strtold_l converts that spelling. The scanner
 * has already judged the whole text, so the conversion needs no end pointer. Bad grammar and an
 * infinite result both raise the same EConvertError, quoting the text as typed.
 */
#include "StrToFloat.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <string>

#include "Exceptions.h"

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The accepted text rewritten for strtold in the C locale, which rounds
// correctly: "-.5E" becomes "-0.5", "1,5e+" (comma settings) becomes "1.5".
class NumberScanner {
public:
    NumberScanner(std::string_view text, char separator) : text_(text), separator_(separator) {}

    bool Scan(std::string& canonical)
    {
        SkipBlanks();
        if (Peek() == '+' || Peek() == '-') canonical += Next();

        canonical += '0';  // strtold wants a digit before the point
        const bool hasIntegerDigits = CopyDigits(canonical);
        bool hasSeparator = false;
        // Peek() gives '\0' at the end, so without AtEnd() a '\0' separator would match there and
        // Next() would read past the text.
        if (!AtEnd() && Peek() == separator_) {
            Next();
            hasSeparator = true;
            canonical += '.';
            CopyDigits(canonical);
        }
        // The zero added above does not count as typed: "+" fails here, while "." passes as "0."
        // and gives 0.
        if (!hasIntegerDigits && !hasSeparator) return false;

        if (Peek() == 'E' || Peek() == 'e') {
            Next();
            std::string exponent = "e";
            if (Peek() == '+' || Peek() == '-') exponent += Next();
            if (CopyDigits(exponent)) canonical += exponent;  // "1E" is 1
        }
        SkipBlanks();
        // Leftover text rejects the whole: with a point as separator, "1.000,5" stops at the
        // comma.
        return AtEnd();
    }

private:
    bool AtEnd() const { return position_ == text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
    char Next() { return text_[position_++]; }

    void SkipBlanks()
    {
        while (!AtEnd() && text_[position_] == ' ') ++position_;
    }

    bool CopyDigits(std::string& out)
    {
        const std::size_t start = position_;
        while (!AtEnd() && IsDigit(text_[position_])) ++position_;
        out.append(text_.substr(start, position_ - start));
        return position_ > start;
    }

    std::string_view text_;
    char separator_;
    std::size_t position_ = 0;
};

locale_t CLocale()
{
    // Made on first use and kept for the life of the process, so it is not freed.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

[[noreturn]] void RaiseNotANumber(std::string_view text)
{
    throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
}

}  // namespace

Extended StrToFloat(std::string_view text, const TFormatSettings& settings)
{
    std::string canonical;
    canonical.reserve(text.size() + 2);
    if (!NumberScanner(text, settings.DecimalSeparator).Scan(canonical)) RaiseNotANumber(text);

    const Extended value = strtold_l(canonical.c_str(), nullptr, CLocale());
    // Only overflow is refused; a value too small for the type comes back as zero or a denormal.
    if (std::isinf(value)) RaiseNotANumber(text);  // beyond the extended range
    return value;
}

Extended StrToFloat(std::string_view text)
{
    return StrToFloat(text, FormatSettings);
}
