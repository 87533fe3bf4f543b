#include "CrankAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Exceptions.h"
#include "FloatEnvironment.h"

namespace {

enum class Outcome { Angle, InvalidOp, ZeroDivide, Overflow };

struct Engine {
    const char* name;
    Extended stroke, rod, distance;
    Outcome outcome;
    Extended rounded = 0;  // AngleRounded, where an angle comes out
    friend void PrintTo(const Engine& row, std::ostream* out) { *out << row.name; }
};

Outcome OutcomeOf(TCrankState& state)
{
    try {
        ComputeCrankAngle(state);
        return Outcome::Angle;
    } catch (const EInvalidOp&) {
        return Outcome::InvalidOp;
    } catch (const EZeroDivide&) {
        return Outcome::ZeroDivide;
    } catch (const EOverflow&) {
        return Outcome::Overflow;
    }
}

class CrankAngleOf : public testing::TestWithParam<Engine> {
protected:
    void SetUp() override { SetArithmeticEnvironment(); }
};

TEST_P(CrankAngleOf, Engine)
{
    const Engine& e = GetParam();
    // The angle of an earlier command, which a failure must leave alone.
    TCrankState state{e.stroke, e.rod, e.distance, 11.111L, 11.11L};
    ASSERT_EQ(OutcomeOf(state), e.outcome);
    if (e.outcome == Outcome::Angle) {
        EXPECT_EQ(state.AngleRounded, e.rounded);
        EXPECT_NEAR(static_cast<double>(state.Angle), static_cast<double>(e.rounded), 0.005);
    } else {
        EXPECT_EQ(state.Angle, 11.111L);
        EXPECT_EQ(state.AngleRounded, 11.11L);
    }
    EXPECT_EQ(state.Stroke, e.stroke);
    EXPECT_EQ(state.RodLength, e.rod);
    EXPECT_EQ(state.PistonFromTdc, e.distance);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, CrankAngleOf,
    testing::Values(
        Engine{"WindowDefaults", 65, 145, 3, Outcome::Angle, 22.47L},
        Engine{"LongerStroke", 70, 145, 3, Outcome::Angle, 21.49L},
        Engine{"HalfStroke", 65, 145, 32.5L, Outcome::Angle, 83.57L},
        Engine{"TopDeadCentre", 65, 145, 0, Outcome::Angle, 0},
        Engine{"BottomDeadCentre", 65, 145, 65, Outcome::Angle, 180},
        Engine{"BeyondBottomDeadCentre", 65, 145, 70, Outcome::InvalidOp},
        Engine{"AboveTopDeadCentre", 65, 145, -1, Outcome::InvalidOp},
        Engine{"NoStroke", 0, 145, 3, Outcome::ZeroDivide},
        Engine{"AllZero", 0, 0, 0, Outcome::InvalidOp},
        Engine{"PinOnCrankAxis", 65, 145, 177.5L, Outcome::ZeroDivide},
        Engine{"RodSquaredOverflows", 65, 1.1e2466L, 3, Outcome::Overflow},
        Engine{"StrokeOverflowsButRodFits", 1e2470L, 1, 1, Outcome::Overflow},
        // Only M = −2·C·R leaves the range; N stays finite, and unchecked the
        // cosine would come out 0 and the angle 90.
        Engine{"OnlyTheDivisorOverflows", 1.8e2466L, 7.7e2465L, 7.7e2465L, Outcome::Overflow},
        Engine{"NegativeLengthsStillCompute", -65, -145, -3, Outcome::Angle, 22.47L},
        // Typed lengths whose rounded cosine lands just beyond ±1 at the dead
        // centres; the long rod's lands 42 units in the last place beyond.
        Engine{"TypedTopDeadCentre", 86.4L, 143.5L, 0, Outcome::Angle, 0},
        Engine{"TypedBottomDeadCentre", 86.4L, 143.5L, 86.4L, Outcome::Angle, 180},
        Engine{"ShortRodTopDeadCentre", 20, 27.9L, 0, Outcome::Angle, 0},
        Engine{"ShortRodBottomDeadCentre", 20, 26.6L, 20, Outcome::Angle, 180},
        Engine{"LongRodTopDeadCentre", 10.7L, 428, 0, Outcome::Angle, 0},
        Engine{"LongRodBottomDeadCentre", 10.7L, 428, 10.7L, Outcome::Angle, 180},
        // Past a dead centre by less than rounding can tell, and by more.
        Engine{"WithinRoundingAboveTopDeadCentre", 65, 145, -1e-16L, Outcome::Angle, 0},
        Engine{"WithinRoundingPastBottomDeadCentre", 65, 145, 65.0000000000000001L, Outcome::Angle,
               180},
        Engine{"BeyondRoundingAboveTopDeadCentre", 65, 145, -1e-15L, Outcome::InvalidOp},
        Engine{"BeyondRoundingPastBottomDeadCentre", 65, 145, 65.000000000000001L,
               Outcome::InvalidOp}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(CrankAngle, DefaultsGiveTheExpectedAngleAndCosine)
{
    TCrankState state{65, 145, 3};
    ComputeCrankAngle(state);
    EXPECT_NEAR(static_cast<double>(state.Angle), 22.46835, 5e-6);
    EXPECT_NEAR(std::cos(static_cast<double>(state.Angle) * 3.14159265358979 / 180), 0.92409, 5e-6);
}

TEST(CrankAngle, BottomDeadCentreIsExactly180)
{
    TCrankState state{65, 145, 65};
    ComputeCrankAngle(state);
    EXPECT_EQ(state.Angle, 180);
}

TEST(CrankAngle, PiHasTheNearestExtendedBits)
{
    unsigned char bytes[10];
    std::memcpy(bytes, &kPi, sizeof bytes);
    std::uint64_t significand;
    std::memcpy(&significand, bytes, 8);
    EXPECT_EQ(significand, 0xC90FDAA22168C235u);
    EXPECT_EQ(bytes[8] | bytes[9] << 8, 0x4000);
}

}  // namespace
