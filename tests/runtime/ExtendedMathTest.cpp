/*
 * Runs one arithmetic operation for each table row and compares how it fails with the failure that
 * row names, so that overflow, invalid operands and division by zero are told apart. A row keeps
 * its operation as a callable, which the test body hands to FailureOf() to get a Failure value.
 * Two separate tests cover what a Failure can't express: NaN results and the exact integers that
 * rounding gives.
 */
#include "ExtendedMath.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "Failures.h"

namespace {

constexpr Extended kMax = std::numeric_limits<Extended>::max();
constexpr Extended kInf = std::numeric_limits<Extended>::infinity();
constexpr Extended kDenormal = std::numeric_limits<Extended>::denorm_min();

struct Operation {
    const char* name;
    // Holds the call unevaluated: the table is built when the tests are registered, but the
    // operation has to run inside FailureOf().
    std::function<Extended()> run;
    Failure failure;
    friend void PrintTo(const Operation& row, std::ostream* out) { *out << row.name; }
};

class CheckedOperation : public testing::TestWithParam<Operation> {};

TEST_P(CheckedOperation, FailsAsTheFpuWouldTrap)
{
    EXPECT_EQ(FailureOf(GetParam().run), GetParam().failure);
}

using fpu::Checked;

// An infinite operand is no failure in itself: infinity plus 1 is exact, while infinity minus
// infinity has no defined value. A zero divisor gives ZeroDivide for 3, InvalidOp for 0 and
// nothing for infinity. 1e2466 times 1e2467 is 1e4933, above the largest value of about 1.19e4932.
// -2^63 is the least 64-bit integer, and 2^63 is one more than the greatest.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckedOperation,
    testing::Values(
        Operation{"AddFinite", [] { return Checked::Add(1, 2); }, Failure::None},
        Operation{"AddOverflows", [] { return Checked::Add(kMax, kMax); }, Failure::Overflow},
        Operation{"SubOverflows", [] { return Checked::Sub(-kMax, kMax); }, Failure::Overflow},
        Operation{"InfinityMinusInfinity", [] { return Checked::Sub(kInf, kInf); },
                  Failure::InvalidOp},
        Operation{"InfinityPlusNumber", [] { return Checked::Add(kInf, 1); }, Failure::None},
        Operation{"MulOverflows", [] { return Checked::Mul(1e2466L, 1e2467L); }, Failure::Overflow},
        Operation{"MulUnderflowsSilently", [] { return Checked::Mul(kDenormal, 0.5L); },
                  Failure::None},
        Operation{"ZeroTimesInfinity", [] { return Checked::Mul(0, kInf); }, Failure::InvalidOp},
        Operation{"DivByZero", [] { return Checked::Div(3, 0); }, Failure::ZeroDivide},
        Operation{"DivByNegativeZero", [] { return Checked::Div(-3, -0.0L); }, Failure::ZeroDivide},
        Operation{"ZeroByZero", [] { return Checked::Div(0, 0); }, Failure::InvalidOp},
        Operation{"DivOverflows", [] { return Checked::Div(kMax, 0.5L); }, Failure::Overflow},
        Operation{"InfinityByZero", [] { return Checked::Div(kInf, 0); }, Failure::None},
        Operation{"InfinityByInfinity", [] { return Checked::Div(kInf, kInf); },
                  Failure::InvalidOp},
        Operation{"DivDenormal", [] { return Checked::Div(kDenormal, 2); }, Failure::None},
        Operation{"SqrtOfNegative", [] { return Checked::Sqrt(-1e-4000L); }, Failure::InvalidOp},
        Operation{"SqrtOfNegativeZero", [] { return Checked::Sqrt(-0.0L); }, Failure::None},
        Operation{"ArcTan2OfZeroes", [] { return Checked::ArcTan2(0, 0); }, Failure::None},
        Operation{"RoundInRange", [] { return Extended(Checked::RoundToInt64(-0x1p63L)); },
                  Failure::None},
        Operation{"RoundBeyondRange", [] { return Extended(Checked::RoundToInt64(0x1p63L)); },
                  Failure::InvalidOp}),
    [](const auto& row) { return std::string(row.param.name); });

// NaN divided by 0 must stay NaN and not count as a division by zero. NaN compares unequal even to
// itself, hence isnan().
TEST(CheckedOperation, QuietNaNPassesThrough)
{
    const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Checked::Add(nan, 1)));
    EXPECT_TRUE(std::isnan(Checked::Div(nan, 0)));
    EXPECT_TRUE(std::isnan(Checked::Sqrt(nan)));
}

TEST(CheckedOperation, RoundsHalvesToEven)
{
    EXPECT_EQ(Checked::RoundToInt64(12.5L), 12);
    EXPECT_EQ(Checked::RoundToInt64(13.5L), 14);
    EXPECT_EQ(Checked::RoundToInt64(-2.5L), -2);
}

}  // namespace
