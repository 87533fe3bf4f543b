/*
 * Checks ComputeCrankAngle against a table of edge-case engines and a few fixed values. Each table
 * row expects either a rounded angle or a particular failure, and the three lengths must come
 * through unchanged in both cases.
 */
#include "CrankAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EdgeCaseEngines.h"
#include "ExtendedBits.h"
#include "FloatEnvironment.h"

namespace {

class CrankAngleOf : public testing::TestWithParam<EdgeCaseEngine> {
protected:
    void SetUp() override { SetArithmeticEnvironment(); }
};

TEST_P(CrankAngleOf, Engine)
{
    const EdgeCaseEngine& e = GetParam();
    // The angle of an earlier command, which a failure must leave alone.
    TCrankState state{e.stroke, e.rod, e.distance, 11.111L, 11.11L};
    ASSERT_EQ(FailureOf([&] { ComputeCrankAngle(state); }), e.failure);
    if (e.failure == Failure::None) {
        EXPECT_EQ(state.AngleRounded, e.rounded);
        // The table holds only the rounded angle, so Angle may differ by half a hundredth, the
        // most that rounding moves it.
        EXPECT_NEAR(static_cast<double>(state.Angle), static_cast<double>(e.rounded), 0.005);
    } else {
        EXPECT_EQ(state.Angle, 11.111L);
        EXPECT_EQ(state.AngleRounded, 11.11L);
    }
    EXPECT_EQ(state.Stroke, e.stroke);
    EXPECT_EQ(state.RodLength, e.rod);
    EXPECT_EQ(state.PistonFromTdc, e.distance);
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, CrankAngleOf, testing::ValuesIn(EdgeCaseEngines()),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(CrankAngle, DefaultsGiveTheExpectedAngleAndCosine)
{
    // With crank radius 32.5 and pin distance 32.5 + 145 - 3 = 174.5, the cosine is -10481.5 /
    // -11342.5 = 0.92409.
    TCrankState state{65, 145, 3};
    ComputeCrankAngle(state);
    EXPECT_NEAR(static_cast<double>(state.Angle), 22.46835, 5e-6);
    EXPECT_NEAR(std::cos(static_cast<double>(state.Angle) * 3.14159265358979 / 180), 0.92409, 5e-6);
}

TEST(CrankAngle, BottomDeadCentreIsExactly180)
{
    // A distance equal to the stroke makes the cosine -7312.5 / 7312.5, exactly -1.
    TCrankState state{65, 145, 65};
    ComputeCrankAngle(state);
    EXPECT_EQ(state.Angle, 180);
}

// The FPU's own π, rounded to nearest: the value nearest to π.
TEST(CrankAngle, PiIsTheFpusOwn)
{
    SetArithmeticEnvironment();
    Extended pi;
    asm("fldpi" : "=t"(pi));
    EXPECT_TRUE(SameBits(kPi, pi));
}

}  // namespace
