/*
 * Checks the text that FloatToStr() gives for an Extended with a point or a comma as separator. A
 * table covers the general format, and a sweep then compares 18001 hundredths with texts built by
 * integer arithmetic alone, so the expected side brings in no floating-point rounding of its own.
 */
#include "FloatToStr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const TFormatSettings kPoint{'.'};
const TFormatSettings kComma{','};

struct Formatted {
    const char* name;
    Extended value;
    TFormatSettings settings;
    const char* text;
    friend void PrintTo(const Formatted& row, std::ostream* out) { *out << row.name; }
};

class FloatToStrFormats : public testing::TestWithParam<Formatted> {};

TEST_P(FloatToStrFormats, InTheGeneralFormat)
{
    const Formatted& c = GetParam();
    EXPECT_EQ(FloatToStr(c.value, c.settings), c.text);
}

// Fifteen significant digits are kept, so the sixteen of 123456789012345.6 round to
// 123456789012346. That row and 1E15 stand on either side of the change to an exponent at the high
// end, 0.0001 and 0.00001 at the low end.
INSTANTIATE_TEST_SUITE_P(
    Table, FloatToStrFormats,
    testing::Values(Formatted{"Zero", 0, kPoint, "0"}, Formatted{"Whole", 180, kPoint, "180"},
                    Formatted{"Hundredths", 22.47L, kPoint, "22.47"},
                    Formatted{"CommaHundredths", 22.47L, kComma, "22,47"},
                    Formatted{"TrailingZeroDropped", 83.5L, kPoint, "83.5"},
                    Formatted{"BelowOne", 0.05L, kComma, "0,05"},
                    Formatted{"Negative", -1.25L, kPoint, "-1.25"},
                    Formatted{"FifteenDigits", 1.0L / 3, kPoint, "0.333333333333333"},
                    Formatted{"RoundedToFifteen", 123456789012345.6L, kPoint, "123456789012346"},
                    Formatted{"ExponentFromTenToTheFifteen", 1e15L, kPoint, "1E15"},
                    Formatted{"ExponentWithFraction", 1.5e20L, kComma, "1,5E20"},
                    Formatted{"SmallPlain", 0.0001L, kPoint, "0.0001"},
                    Formatted{"ExponentBelowTenThousandth", 0.00001L, kPoint, "1E-5"},
                    Formatted{"LargeExponent", 1e4000L, kPoint, "1E4000"}),
    [](const auto& row) { return std::string(row.param.name); });

// Every value the calculator can show: k ÷ 100 for k from 0 to 18000, as the
// computation forms it, written the way a person writes hundredths.
TEST(FloatToStrHundredths, EveryDisplayableAngle)
{
    for (int k = 0; k <= 18000; ++k) {
        std::string expected = std::to_string(k / 100);
        const int fraction = k % 100;
        // For k = 5 the tens digit 0 is kept, giving 0,05; for k = 8350 the fraction is 50 and the
        // final zero is left out, giving 83,5.
        if (fraction != 0) {
            expected += ',';
            expected += static_cast<char>('0' + fraction / 10);
            if (fraction % 10 != 0) expected += static_cast<char>('0' + fraction % 10);
        }
        // The cast comes before the division, since k / 100 in integers would lose the hundredths.
        ASSERT_EQ(FloatToStr(static_cast<Extended>(k) / 100, kComma), expected) << k;
    }
}

}  // namespace
