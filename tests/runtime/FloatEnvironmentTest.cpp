#include "FloatEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Extended.h"

namespace {

void LoadControlWord(std::uint16_t word)
{
    asm volatile("fldcw %0" : : "m"(word));
}

// Starts each test from a control word unlike the program's in every field it
// sets: 24-bit precision, rounding toward zero, no infinity control. Linux
// starts a process at 0x037F, which already has the precision and rounding
// the program wants; the word before the test is put back after it.
class ArithmeticEnvironment : public testing::Test {
protected:
    static constexpr std::uint16_t kUnlikeTheProgram = 0x0C3F;

    void SetUp() override
    {
        before_ = ArithmeticControlWord();
        LoadControlWord(kUnlikeTheProgram);
        ASSERT_EQ(ArithmeticControlWord() & 0x1F3F, kUnlikeTheProgram);
    }
    void TearDown() override { LoadControlWord(before_); }

private:
    std::uint16_t before_ = 0;
};

TEST_F(ArithmeticEnvironment, ExtendedPrecisionRoundToNearestAllMasked)
{
    SetArithmeticEnvironment();
    // Infinity control, 64-bit precision, to nearest, all six exceptions masked.
    EXPECT_EQ(ArithmeticControlWord() & 0x1F3F, 0x133F);

    volatile Extended one = 1;
    volatile Extended lastBit = 0x1p-63L;
    EXPECT_EQ((one + lastBit) - one, lastBit);  // a 24- or 53-bit unit would lose it
    volatile Extended halfLastBit = 0x1p-64L;
    volatile Extended justOverHalf = 0x1.000002p-64L;
    EXPECT_EQ(one + halfLastBit, one);             // the tie goes to the even significand
    EXPECT_EQ(one + justOverHalf, one + lastBit);  // toward zero would drop it
}

}  // namespace
