// The crank angle the window shows, against an oracle that shares no code
// with it: engines typed to 0.01 mm as decimal texts, their true angle from
// those texts by the exact formula in 256-bit MPFR, and the program's path
// from the same texts (StrToFloat, ComputeCrankAngle, FloatToStr).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CrankAngle.h"
#include "ExactCrankAngle.h"
#include "Exceptions.h"
#include "FloatEnvironment.h"
#include "FloatToStr.h"
#include "StrToFloat.h"
#include "TypedEngines.h"

namespace {

// Both margins come from the measured accuracy report (scripts/accuracy.sh):
// the worst error of Angle over 3,960,000 engines was 8.0e-8 degrees, at
// bottom dead centre with lengths to 0.01 mm. Converting typed texts adds an
// error of the same kind, so the margins stand well above it.
//
// A true angle within this many degrees of a hundredth's rounding boundary
// may be shown either way: 12 times the worst error measured.
constexpr double kAngleMargin = 1e-6;
// 8.0e-8 degrees is 1.4e-9 radians; near a dead centre that is a cosine off
// by (1.4e-9)² / 2 = 1.0e-18. A thousand times that: a true cosine further
// than this inside ±1 must give an angle, and one further beyond must not.
constexpr double kCosineMargin = 1e-15;

const TFormatSettings kPoint{'.'};

// The computation judged: the three lengths in, Angle and AngleRounded out,
// or one of the arithmetic failures raised.
using CrankComputation = std::function<void(TCrankState&)>;

// Engines as builders type them, strokes 20 to 200 mm and rods 1.2 to 4 strokes:
// per engine two distances anywhere between the dead centres, both dead
// centres, and the typed 0.01 mm on either side of each.
std::vector<TypedEngine> TypedEngines(std::size_t engines, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<long> strokes(2000, 20000);
    std::vector<TypedEngine> typed;
    while (typed.size() < engines) {
        const long s = strokes(random);
        const long l = std::uniform_int_distribution<long>(s * 12 / 10, s * 4)(random);
        std::uniform_int_distribution<long> between(1, s - 1);
        for (const long d : {between(random), between(random), 0L, s, 1L, -1L, s - 1, s + 1})
            typed.push_back({s, l, d});
    }
    typed.resize(engines);
    return typed;
}

struct OracleReport {
    std::size_t engines = 0;
    std::size_t withAngle = 0;     // a crank position fits the typed lengths
    std::size_t beyondReach = 0;   // the true cosine lies beyond ±1 by more than the margin
    std::size_t nearBoundary = 0;  // within kAngleMargin of a rounding boundary: not judged
    std::size_t wrongHundredths = 0;
    std::size_t raisedWhereAngleExists = 0;
    std::size_t angleWhereNoneExists = 0;
    std::vector<std::string> examples;  // the first few faults

    bool Clean() const
    {
        return wrongHundredths == 0 && raisedWhereAngleExists == 0 && angleWhereNoneExists == 0;
    }
};

OracleReport Judge(const CrankComputation& compute, const std::vector<TypedEngine>& engines)
{
    OracleReport report;
    ExactCrankAngle exact;
    mpfr_t scaled, nearest;
    mpfr_inits2(ExactCrankAngle::kBits, scaled, nearest, nullptr);
    auto fault = [&](std::size_t& count, const std::string& what) {
        ++count;
        if (report.examples.size() < 5) report.examples.push_back(what);
    };
    for (const TypedEngine& e : engines) {
        ++report.engines;
        const std::string stroke = TypedHundredths(e.stroke), rod = TypedHundredths(e.rod),
                          distance = TypedHundredths(e.distance);
        const bool exists = exact.Compute(stroke.c_str(), rod.c_str(), distance.c_str());
        // Dead centres sit at a cosine of exactly ±1, inside the judged set.
        const bool mustGiveAngle =
            exists && (exact.Beyond() <= -kCosineMargin || mpfr_cmpabs_ui(exact.Cosine(), 1) == 0);
        const bool mustRaise = exact.NoCosine() || exact.Beyond() > kCosineMargin;
        if (exists) ++report.withAngle;
        if (mustRaise) ++report.beyondReach;

        TCrankState state{StrToFloat(stroke, kPoint), StrToFloat(rod, kPoint),
                          StrToFloat(distance, kPoint)};
        bool raised = false;
        try {
            compute(state);
        } catch (const EMathError&) {
            raised = true;
        }
        if (raised) {
            if (mustGiveAngle) fault(report.raisedWhereAngleExists, Describe(e) + ": raised");
            continue;
        }
        if (mustRaise) {
            fault(report.angleWhereNoneExists,
                  Describe(e) + ": gave " + FloatToStr(state.AngleRounded, kPoint));
            continue;
        }
        if (!exists) continue;

        // How far the true angle in hundredths lies from its nearest integer;
        // at 0.5 it sits on a rounding boundary.
        mpfr_mul_ui(scaled, exact.Degrees(), 100, MPFR_RNDN);
        mpfr_rint(nearest, scaled, MPFR_RNDN);
        const long hundredths = mpfr_get_si(nearest, MPFR_RNDN);
        mpfr_sub(nearest, scaled, nearest, MPFR_RNDN);
        if (0.5 - std::fabs(mpfr_get_d(nearest, MPFR_RNDN)) < kAngleMargin * 100) {
            ++report.nearBoundary;
            continue;
        }
        const std::string shown = FloatToStr(state.AngleRounded, kPoint);
        if (shown != ShownHundredths(hundredths))
            fault(report.wrongHundredths,
                  Describe(e) + ": shows " + shown + ", true " + ShownHundredths(hundredths));
    }
    mpfr_clears(scaled, nearest, nullptr);
    return report;
}

void Print(const char* what, const OracleReport& r)
{
    std::printf(
        "%s: %zu engines, %zu with an angle, %zu beyond the crank's reach, %zu within "
        "%g degrees of a rounding boundary and not judged; wrong hundredths %zu, raised "
        "where an angle exists %zu, an angle where none exists %zu\n",
        what, r.engines, r.withAngle, r.beyondReach, r.nearBoundary, kAngleMargin,
        r.wrongHundredths, r.raisedWhereAngleExists, r.angleWhereNoneExists);
}

std::string Examples(const OracleReport& report)
{
    std::string text;
    for (const std::string& example : report.examples) text += "\n  " + example;
    return text;
}

class CrankAngleOracle : public testing::Test {
protected:
    void SetUp() override { SetArithmeticEnvironment(); }

    static const std::vector<TypedEngine>& Engines()
    {
        static const std::vector<TypedEngine> engines = TypedEngines(24000, 2026);
        return engines;
    }
};

TEST_F(CrankAngleOracle, ShownHundredthsAndFailuresAgreeWithTheExactFormula)
{
    const OracleReport report = Judge(ComputeCrankAngle, Engines());
    Print("ComputeCrankAngle", report);
    // Every kind of engine is there, so that no check passes for want of cases.
    ASSERT_GE(report.engines, 20000u);
    ASSERT_GT(report.withAngle, report.engines / 2);
    ASSERT_GT(report.beyondReach, report.engines / 8);
    EXPECT_EQ(report.wrongHundredths, 0u) << Examples(report);
    EXPECT_EQ(report.raisedWhereAngleExists, 0u) << Examples(report);
    EXPECT_EQ(report.angleWhereNoneExists, 0u) << Examples(report);
}

// The oracle can tell a wrong formula: the same steps with the rod and the
// stroke swapped.
TEST_F(CrankAngleOracle, FindsAFormulaWithRodAndStrokeSwapped)
{
    const CrankComputation swapped = [](TCrankState& state) {
        std::swap(state.Stroke, state.RodLength);
        ComputeCrankAngle(state);
    };
    const OracleReport report = Judge(swapped, Engines());
    Print("rod and stroke swapped", report);
    EXPECT_FALSE(report.Clean());
    EXPECT_GT(report.wrongHundredths, 0u);
}

}  // namespace
