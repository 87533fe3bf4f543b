#include "FloatEnvironment.h"

#include <gtest/gtest.h>

#include "Extended.h"

namespace {

TEST(ArithmeticEnvironment, ExtendedPrecisionRoundToNearestAllMasked)
{
    SetArithmeticEnvironment();
    EXPECT_EQ(ArithmeticControlWord() & 0x0F3F, 0x033F);

    volatile Extended one = 1;
    volatile Extended lastBit = 0x1p-63L;
    EXPECT_EQ((one + lastBit) - one, lastBit);  // a 53-bit unit would lose it
    volatile Extended halfLastBit = 0x1p-64L;
    EXPECT_EQ(one + halfLastBit, one);  // the tie goes to the even significand
}

}  // namespace
