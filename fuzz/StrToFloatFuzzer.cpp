// The text-to-number conversion against an oracle of its grammar written
// another way (a table of states), and against glibc's strtold for the value.
// The first byte picks the decimal separator; the rest is the text.
#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Exceptions.h"
#include "ExtendedBits.h"
#include "StrToFloat.h"

namespace {

// Start has seen only blanks, Sign a sign but no digit yet, and Fail is never left. Ending in
// ExponentMark or ExponentSign still accepts, so "1e" and "1e+" both read as 1.
enum State { Start, Sign, Integer, Fraction, ExponentMark, ExponentSign, Exponent, Trailing, Fail };

// Accepts the grammar, and writes the text as strtold in the C locale reads it.
bool OracleAccepts(std::string_view text, char separator, std::string& forStrtold)
{
    State state = Start;
    bool mantissaDigits = false;
    std::string exponent;
    forStrtold.clear();
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool blank = c == ' ';
        const bool sign = c == '+' || c == '-';
        const bool mark = c == 'e' || c == 'E';
        const bool point = c == separator;
        switch (state) {
            case Start:
                // Blanks are skipped only ahead of the sign: in "- 1" the blank arrives in state
                // Sign and fails.
                if (blank) break;
                if (sign) {
                    forStrtold += c;
                    state = Sign;
                    break;
                }
                [[fallthrough]];
            case Sign:
                if (digit) {
                    forStrtold += c;
                    mantissaDigits = true;
                    state = Integer;
                } else if (point) {
                    // A leading separator is enough of a mantissa by itself: with a comma as
                    // separator, ",5" becomes "0.5" and a lone "," becomes "0.", which reads as
                    // zero.
                    forStrtold += "0.";
                    mantissaDigits = true;
                    state = Fraction;
                } else
                    state = Fail;
                break;
            case Integer:
            case Fraction:
                if (digit)
                    forStrtold += c;
                else if (point && state == Integer) {
                    // The C locale reads only '.', whichever separator the text used. A second
                    // separator arrives in state Fraction and fails.
                    forStrtold += '.';
                    state = Fraction;
                } else if (mark)
                    state = ExponentMark;
                else if (blank)
                    state = Trailing;
                else
                    state = Fail;
                break;
            case ExponentMark:
                if (sign) {
                    exponent += c;
                    state = ExponentSign;
                    break;
                }
                [[fallthrough]];
            case ExponentSign:
            case Exponent:
                if (digit) {
                    exponent += c;
                    state = Exponent;
                } else if (blank)
                    state = Trailing;
                else
                    state = Fail;
                break;
            case Trailing:
                if (!blank) state = Fail;
                break;
            case Fail:
                break;
        }
    }
    // Empty text, blanks alone and a bare sign end in Start or Sign, so they are refused.
    if (state == Fail || state == Start || state == Sign || !mantissaDigits) return false;
    // An exponent without digits is dropped, so "2e-" is passed on as "2", while "2e-3" stays
    // "2e-3".
    if (exponent.find_first_of("0123456789") != std::string::npos) forStrtold += "e" + exponent;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const char separator = data[0] % 2 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Static, so the locale is created once and reused by later inputs. It keeps strtold_l
    // independent of the locale the process has set.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));

    std::string forStrtold;
    const bool accepts = OracleAccepts(text, separator, forStrtold);
    Extended expected = 0;
    if (accepts) expected = strtold_l(forStrtold.c_str(), nullptr, c);
    // A text too large comes back from strtold_l as an infinity, and the conversion must then
    // throw. One too small stays representable: its denormal or zero result is compared like any
    // other.
    const bool representable = accepts && !std::isinf(expected);

    try {
        const Extended value = StrToFloat(text, TFormatSettings{separator});
        if (!representable) std::abort();  // accepted what the grammar or the range refuses
        if (!SameBits(value, expected)) std::abort();
    } catch (const EConvertError&) {
        if (representable) std::abort();  // refused a number
    }
    return 0;
}
