#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <string>

#include "CrankAngle.h"
#include "EdgeCaseEngines.h"
#include "ExtendedBits.h"
#include "FloatEnvironment.h"
#include "TypedLengths.h"
#include "X87CrankAngle.h"

namespace {

x87::Outcome Computed(Extended S, Extended L, Extended D)
{
    TCrankState state{S, L, D};
    const Failure failure = FailureOf([&] { ComputeCrankAngle(state); });
    // The angles keep their defaults on failure, and ExpectAgreement compares them even then, so
    // the reference must leave the same values in its failed outcomes.
    if (failure != Failure::None) return {failure};
    return {Failure::None, state.Angle, state.AngleRounded};
}

std::string Describe(Extended S, Extended L, Extended D)
{
    std::ostringstream text;
    text.precision(21);
    text << "stroke " << S << ", rod " << L << ", distance " << D;
    return text.str();
}

enum class Kind { Angle, DeadCentre, Failure };

// How far past ±1 the rounding of the steps may carry the cosine of lengths
// that stand at a dead centre: ordinary engines land a few units in the last
// place beyond, lengths of wildly different sizes up to 6e-11 among the bit
// patterns below. A cosine further out belongs to no crank position at all.
constexpr Extended kRoundedPastDeadCentre = 1e-9L;

// The steps fail at the square root when the cosine comes out beyond ±1. At
// the distances 0 and S the crank stands at a dead centre whatever the rounding
// did, and the angle is exactly 0 or 180; beyond ±1 by more than rounding can
// carry it nothing fits, and the failure stands; in between, either is right.
Kind ExpectPastPlusMinusOne(Extended S, Extended L, Extended D, Extended cosine)
{
    const x87::Outcome actual = Computed(S, L, D);
    const bool atDeadCentreDistance = D == 0 || D == S;
    if (!atDeadCentreDistance && actual.failure == Failure::InvalidOp) return Kind::Failure;
    const Extended beyond = std::fabs(cosine) - 1;
    const Extended deadCentre = atDeadCentreDistance ? (D == 0 ? 0 : 180) : cosine > 0 ? 0 : 180;
    EXPECT_TRUE(atDeadCentreDistance || beyond <= kRoundedPastDeadCentre)
        << Describe(S, L, D) << ": an angle for a cosine " << static_cast<double>(beyond)
        << " beyond ±1";
    EXPECT_EQ(actual.failure, Failure::None) << Describe(S, L, D);
    EXPECT_TRUE(SameBits(actual.angle, deadCentre)) << Describe(S, L, D);
    EXPECT_TRUE(SameBits(actual.rounded, deadCentre)) << Describe(S, L, D);
    return Kind::DeadCentre;
}

// Compares every input, and says what it was, so that a sweep can show it
// reached the failures and the dead centres as well as the angles.
Kind ExpectAgreement(Extended S, Extended L, Extended D)
{
    const x87::Outcome expected = x87::CrankAngle(S, L, D);
    if (expected.failure == Failure::InvalidOp && std::isfinite(expected.cosine) &&
        std::fabs(expected.cosine) > 1)
        return ExpectPastPlusMinusOne(S, L, D, expected.cosine);
    const x87::Outcome actual = Computed(S, L, D);
    EXPECT_EQ(actual.failure, expected.failure) << Describe(S, L, D);
    EXPECT_TRUE(SameBits(actual.angle, expected.angle)) << Describe(S, L, D);
    EXPECT_TRUE(SameBits(actual.rounded, expected.rounded)) << Describe(S, L, D);
    return expected.failure == Failure::None ? Kind::Angle : Kind::Failure;
}

struct Tally {
    int deadCentres = 0, failures = 0;
    void Add(Kind kind)
    {
        deadCentres += kind == Kind::DeadCentre;
        failures += kind == Kind::Failure;
    }
};

class X87Reference : public testing::Test {
protected:
    void SetUp() override { SetArithmeticEnvironment(); }
    LengthGenerator lengths_{13};
    // Shares the generator inside lengths_, so lengths_ must be declared first; the fixed seed
    // makes each test's draws repeatable.
    std::mt19937_64& random_ = lengths_.Random();

    // Any finite extended bit pattern, exponents spread wide, near one, and at
    // both ends of the range.
    Extended AnyNumber()
    {
        int exponent;
        switch (random_() % 3) {
            case 0:
                // The remainder stops at 0x7FFE, because exponent 0x7FFF encodes infinities and
                // NaNs.
                exponent = static_cast<int>(random_() % 0x7FFF);
                break;
            case 1:
                // 0x3FFF is the exponent of 1, so this spans 2^-70 to 2^69.
                exponent = 0x3FFF - 70 + static_cast<int>(random_() % 140);
                break;
            default:
                exponent = random_() % 2 ? static_cast<int>(random_() % 70)
                                         : 0x7FFE - static_cast<int>(random_() % 70);
        }
        std::uint64_t significand = random_();
        // The extended format stores its leading bit explicitly: a nonzero exponent with bit 63
        // clear is an invalid encoding, which the FPU rejects as an operand.
        if (exponent == 0)
            significand &= ~(1ULL << 63);  // a denormal
        else
            significand |= 1ULL << 63;  // a normal number
        unsigned char bytes[16] = {};
        std::memcpy(bytes, &significand, 8);
        const unsigned signAndExponent = static_cast<unsigned>(exponent) | (random_() % 2) << 15;
        bytes[8] = static_cast<unsigned char>(signAndExponent);
        bytes[9] = static_cast<unsigned char>(signAndExponent >> 8);
        Extended value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
};

// Reversed operands would give -2, 0.5 and 0 in the first three checks; 2.5 going to 2 shows that
// ties round to even.
TEST_F(X87Reference, ItsOperandOrderIsRight)
{
    x87::Unit<true> fpu;
    EXPECT_EQ(fpu.Sub(5, 3), 2);
    EXPECT_EQ(fpu.Div(6, 3), 2);
    EXPECT_EQ(fpu.ArcTan2(1, 0), kPi / 2);
    EXPECT_EQ(fpu.RoundThroughInteger(2.5L), 2);
    EXPECT_EQ(fpu.failure, Failure::None);
}

TEST_F(X87Reference, AgreesOnTheEdgeCases)
{
    Tally tally;
    for (const EdgeCaseEngine& e : EdgeCaseEngines())
        tally.Add(ExpectAgreement(e.stroke, e.rod, e.distance));
    EXPECT_GT(tally.failures, 5);
    EXPECT_GT(tally.deadCentres, 0);
}

TEST_F(X87Reference, AgreesBitForBitOnAMillionEngines)
{
    Tally tally;
    for (int i = 0; i < 1000000; ++i) {
        const bool typed = i % 2 == 0;
        LengthGenerator& g = lengths_;
        const Extended stroke = typed ? g.TypedBetween(20, 200) : g.Uniform(20, 200);
        const Extended rod =
            typed ? g.TypedBetween(1.2L * stroke, 4 * stroke) : g.Uniform(1.2L, 4) * stroke;
        // Distances run 2% of the stroke past either dead centre: for a stroke of 100, from -2 to
        // 102.
        const Extended distance = typed ? g.TypedBetween(-0.02L * stroke, 1.02L * stroke)
                                        : g.Uniform(-0.02L, 1.02L) * stroke;
        tally.Add(ExpectAgreement(stroke, rod, distance));
        // Stops at the first disagreement rather than reporting up to a million.
        if (HasFailure()) return;
    }
    EXPECT_GT(tally.failures, 10000);   // the sweep reaches beyond both dead centres
    EXPECT_GT(tally.deadCentres, 100);  // and onto them
}

TEST_F(X87Reference, AgreesBitForBitOnAMillionBitPatterns)
{
    Tally tally;
    for (int i = 0; i < 1000000; ++i) {
        // C++ leaves the order of these three calls open, so which draw becomes the stroke may
        // vary between compilers.
        tally.Add(ExpectAgreement(AnyNumber(), AnyNumber(), AnyNumber()));
        if (HasFailure()) return;
    }
    EXPECT_GT(tally.failures, 100000);
    std::printf("dead centres among the bit patterns: %d\n", tally.deadCentres);
}

}  // namespace
