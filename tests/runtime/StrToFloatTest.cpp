/*
 * Checks that StrToFloat() turns decimal text into the nearest Extended, or throws EConvertError
 * for text outside the grammar or the range. Two tables fix the grammar, and 200000 generated
 * texts are compared with what MPFR computes for them. The remaining tests cover a very long text
 * and the one-argument form, which takes its separator from the global FormatSettings.
 */
#include "StrToFloat.h"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <cmath>
#include <random>
#include <string>

#include "Exceptions.h"
#include "ExtendedBits.h"

namespace {

const TFormatSettings kPoint{'.'};
const TFormatSettings kComma{','};

struct Accepted {
    const char* name;
    TFormatSettings settings;
    std::string text;
    Extended value;
    friend void PrintTo(const Accepted& row, std::ostream* out) { *out << row.name; }
};

class StrToFloatAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(StrToFloatAccepts, ToTheNearestExtended)
{
    const Accepted& c = GetParam();
    const Extended value = StrToFloat(c.text, c.settings);
    // Bits are compared because == holds between 0 and -0.0, and the rows "-0" and "-." expect the
    // negative zero.
    EXPECT_TRUE(SameBits(value, c.value)) << c.text << " gave " << value;
}

// An exponent mark without digits counts as exponent 0, so "1E" and "1e-" both give 1, and a
// separator without digits is worth 0. 1e-4940 is below the least normal value, about 3.4e-4932,
// but still a denormal, while 1e-6000 rounds to 0. A zero stays 0 under a huge exponent and must
// not be taken for an overflow.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatAccepts,
    testing::Values(
        Accepted{"Integer", kPoint, "65", 65}, Accepted{"Fraction", kPoint, "32.5", 32.5L},
        Accepted{"CommaFraction", kComma, "32,5", 32.5L},
        Accepted{"BlanksAround", kPoint, "  65  ", 65}, Accepted{"PlusSign", kPoint, "+3", 3},
        Accepted{"MinusSign", kPoint, "-1", -1}, Accepted{"NegativeZero", kPoint, "-0", -0.0L},
        Accepted{"ExponentUpper", kPoint, "6.5E1", 65},
        Accepted{"ExponentLowerSigned", kPoint, "6.5e+1", 65},
        Accepted{"ExponentNegative", kPoint, "650e-1", 65},
        Accepted{"ExponentWithoutDigits", kPoint, "1E", 1},
        Accepted{"ExponentSignWithoutDigits", kPoint, "1e-", 1},
        Accepted{"SeparatorAlone", kPoint, ".", 0}, Accepted{"CommaAlone", kComma, ",", 0},
        Accepted{"SignAndSeparator", kPoint, "-.", -0.0L},
        Accepted{"SeparatorExponent", kPoint, ".E5", 0},
        Accepted{"LeadingSeparator", kPoint, ".5", 0.5L},
        Accepted{"TrailingSeparator", kComma, "5,", 5},
        Accepted{"LeadingZeros", kPoint, "000065.000", 65},
        Accepted{"NearestToOneTenth", kPoint, "0.1", 0.1L},
        Accepted{"LargestExtended", kPoint, "1.18973149535723176502e4932",
                 std::numeric_limits<Extended>::max()},
        Accepted{"UnderflowsToDenormal", kPoint, "1e-4940", 1e-4940L},
        Accepted{"UnderflowsToZero", kPoint, "1e-6000", 0},
        Accepted{"HugeExponentOfZero", kPoint, "0e999999999999999999", 0}),
    [](const auto& row) { return std::string(row.param.name); });

struct Rejected {
    const char* name;
    TFormatSettings settings;
    // A string object rather than a char pointer, so that a text can contain a zero byte: the Nul
    // row is three bytes long and the last one counts.
    std::string text;
    friend void PrintTo(const Rejected& row, std::ostream* out) { *out << row.name; }
};

class StrToFloatRejects : public testing::TestWithParam<Rejected> {};

TEST_P(StrToFloatRejects, WithEConvertError)
{
    const Rejected& c = GetParam();
    EXPECT_THROW(StrToFloat(c.text, c.settings), EConvertError) << c.text;
}

// The space is accepted around a number, but a tab or a no-break space is not. "E5" fails although
// ".E5" is accepted, because something must stand before the exponent. The other settings'
// separator is refused, even as digit grouping. 1.2e4932 lies just above the largest value, about
// 1.1897e4932, and must throw instead of giving infinity.
INSTANTIATE_TEST_SUITE_P(
    Grammar, StrToFloatRejects,
    testing::Values(
        Rejected{"Empty", kPoint, ""}, Rejected{"BlanksOnly", kPoint, "   "},
        Rejected{"PlusAlone", kPoint, "+"}, Rejected{"MinusAlone", kPoint, "-"},
        Rejected{"CommaInPointSettings", kPoint, "3,5"},
        Rejected{"PointInCommaSettings", kComma, "3.5"},
        Rejected{"DigitGrouping", kComma, "1.000,5"}, Rejected{"BlankInside", kPoint, "6 5"},
        Rejected{"TwoSigns", kPoint, "+-3"}, Rejected{"TwoSeparators", kPoint, "1.2.3"},
        Rejected{"ExponentAlone", kPoint, "E5"}, Rejected{"SignThenExponent", kPoint, "-e5"},
        Rejected{"TwoExponents", kPoint, "1e2e3"}, Rejected{"FractionalExponent", kPoint, "1e2.5"},
        Rejected{"Tab", kPoint, "\t65"}, Rejected{"NoBreakSpace", kPoint, "65\xC2\xA0"},
        Rejected{"Nul", kPoint, std::string("65\0", 3)}, Rejected{"Letters", kPoint, "abc"},
        Rejected{"Hexadecimal", kPoint, "0x41"}, Rejected{"Infinity", kPoint, "inf"},
        Rejected{"NaN", kPoint, "nan"},
        Rejected{"FullwidthDigit", kPoint, "\xEF\xBC\x96\xEF\xBC\x95"},
        Rejected{"BeyondExtendedRange", kPoint, "1.2e4932"},
        Rejected{"NegativeBeyondRange", kPoint, "-1e5000"}),
    [](const auto& row) { return std::string(row.param.name); });

// The nearest extended value to a decimal text, by MPFR: 64 significand bits,
// the extended exponent range, its denormals, and infinity beyond the largest.
class MpfrExtended {
public:
    // MPFR keeps the exponent range outside the number, so these limits also apply to other MPFR
    // work while the object lives. Its significands lie from 0.5 up to 1, so a maximum exponent of
    // 16384 covers exactly the values below 2^16384.
    MpfrExtended()
    {
        mpfr_set_emin(-16444);  // 2^-16445, the least denormal, is 0.5 · 2^-16444
        mpfr_set_emax(16384);
        mpfr_init2(value_, 64);
    }
    // Opens the exponent range to the widest MPFR allows, so that the narrow one doesn't outlast
    // the object.
    ~MpfrExtended()
    {
        mpfr_clear(value_);
        mpfr_set_emin(mpfr_get_emin_min());
        mpfr_set_emax(mpfr_get_emax_max());
    }

    // The sign of the first rounding error is handed from step to step, because a denormal has
    // fewer bits and is rounded a second time. A text just above the middle of two denormals can
    // become exactly the middle at 64 bits; the sign then tells mpfr_subnormalize() to go up
    // instead of settling a tie.
    Extended Nearest(const std::string& text)
    {
        int rounding = mpfr_strtofr(value_, text.c_str(), nullptr, 10, MPFR_RNDN);
        rounding = mpfr_check_range(value_, rounding, MPFR_RNDN);
        mpfr_subnormalize(value_, rounding, MPFR_RNDN);
        return mpfr_get_ld(value_, MPFR_RNDN);
    }

private:
    mpfr_t value_;
};

// Random decimal texts must give the correctly rounded value, with either
// separator.
TEST(StrToFloatRounding, AgreesWithMpfrOnGeneratedTexts)
{
    // A fixed seed makes a failing text come up again on the next run.
    std::mt19937_64 random(20261221);
    MpfrExtended oracle;
    std::uniform_int_distribution<int> digitCount(1, 40), digit(0, 9), exponent(-4960, 4940);
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        if (random() % 2) text += '-';
        const int digits = digitCount(random);
        // At 0 the text starts with the separator, as in ".5"; at the value of digits the loop
        // below never reaches it and the text has none.
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (random() % 2) {
            text += 'e';
            // The remainder by 30 keeps an exponent within -29 to 29, while the one by 5000 leaves
            // it as drawn, so both ordinary sizes and the ends of the range come up.
            text += std::to_string(exponent(random) % (random() % 2 ? 30 : 5000));
        }

        const Extended expected = oracle.Nearest(text);
        // Infinity from the oracle means the text is beyond the largest Extended; there is no
        // value to compare, only the exception to expect.
        if (std::isinf(expected)) {
            EXPECT_THROW(StrToFloat(text, kPoint), EConvertError) << text;
            continue;
        }
        ASSERT_TRUE(SameBits(StrToFloat(text, kPoint), expected)) << text;
        std::string commaText = text;
        // A text without a separator goes through unchanged and must give the same value under
        // either setting.
        if (const auto at = commaText.find('.'); at != std::string::npos) commaText[at] = ',';
        ASSERT_TRUE(SameBits(StrToFloat(commaText, kComma), expected)) << commaText;
    }
}

// A 7 with 999999 zeros, scaled by 10^-999999, is exactly 7. Limiting the exponent or dropping
// digits uncounted before the two are combined would lose that.
TEST(StrToFloatRounding, KeepsAMillionDigits)
{
    const std::string text = "7" + std::string(999999, '0') + "e-999999";
    EXPECT_EQ(StrToFloat(text, kPoint), 7);
}

TEST(StrToFloatSettings, UsesTheProgramsFormatSettings)
{
    // The settings are global, so they are put back for the tests that follow. The EXPECT checks
    // don't leave the test on a mismatch, so the last line is still reached.
    const TFormatSettings saved = FormatSettings;
    FormatSettings = kComma;
    EXPECT_EQ(StrToFloat("22,5"), 22.5L);
    EXPECT_THROW(StrToFloat("22.5"), EConvertError);
    FormatSettings = saved;
}

}  // namespace
