// The crank angle the window shows, against the mechanism's own motion: for
// engines typed to 0.01 mm, the angle at which turning the crank forward brings
// the piston to the typed distance (in MPFR, from the typed hundredths), and
// the program's path from the same texts (StrToFloat, the computation,
// FloatToStr). The truth shares no step with the triangle the program solves,
// so a fault in how that triangle was derived shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "CrankAngle.h"
#include "Exceptions.h"
#include "FloatEnvironment.h"
#include "FloatToStr.h"
#include "ForwardMotionAngle.h"
#include "StrToFloat.h"
#include "TypedEngines.h"
#include "X87CrankAngle.h"

namespace {

using Reach = ForwardMotionAngle::Reach;

// A true angle within this many degrees of a hundredth's rounding boundary may
// be shown either way: 12 times the worst error of Angle that the accuracy
// report (scripts/accuracy.sh) measured over 3,960,000 engines, 8.0e-8 degrees.
//
// Whether a distance is reached needs no margin: the ends of the travel, 0, S
// and, for a rod shorter than half the stroke, 2L, are typed hundredths
// themselves, and a typed distance stands on one of them or a hundredth away.
constexpr double kAngleMargin = 1e-6;

const TFormatSettings kPoint{'.'};

// The computation judged: the three lengths in, Angle and AngleRounded out,
// or one of the arithmetic failures raised.
using CrankComputation = std::function<void(TCrankState&)>;

// Engines as builders type them, strokes 20 to 200 mm. Most rods are 1.2 to 4
// strokes; some are shorter, down to rods under half the stroke, whose piston
// never reaches bottom dead centre, and some are exactly half the stroke or a
// hundredth off it. Per engine: two distances between the ends of the travel,
// both ends and a hundredth on either side of each, one above TDC and one
// beyond the far end.
//
// Beyond the far end the distances stop short of max(S, 2L): from there to
// S + 2L the program's triangle closes again with the piston pin on the far
// side of the crank axis, and the computation gives that triangle's angle,
// although this engine's crank never puts its piston there.
std::vector<TypedEngine> ForwardMotionEngines(std::size_t engines, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    auto between = [&](long low, long high) {  // both included
        return std::uniform_int_distribution<long>(low, high)(random);
    };
    std::vector<TypedEngine> typed;
    while (typed.size() < engines) {
        long s = between(2000, 20000), l;
        switch (random() % 20) {
            case 0:
                s += s % 2;
                l = s / 2;
                break;
            case 1:
                l = s / 2 + (random() % 2 ? 1 : -1);
                break;
            case 2:
            case 3:
                l = between(1, s / 2 - 1);
                break;
            case 4:
            case 5:
                l = between(s / 2 + 1, s * 12 / 10);
                break;
            default:
                l = between(s * 12 / 10, s * 4);
        }
        const long end = std::min(s, 2 * l), folds = std::max(s, 2 * l);
        std::vector<long> distances = {
            between(1, end - 1), between(1, end - 1), 0, end, 1, -1, end - 1, between(-s, -2)};
        if (end + 1 < folds) distances.push_back(end + 1);
        if (end + 2 < folds) distances.push_back(between(end + 2, folds - 1));
        for (const long d : distances) typed.push_back({s, l, d});
    }
    typed.resize(engines);
    return typed;
}

// What the forward motion says of one engine.
struct Truth {
    TypedEngine engine;
    Reach reach;
    long hundredths = 0;        // the angle to hundredths of a degree, where reached
    bool nearBoundary = false;  // within kAngleMargin of a rounding boundary
};

std::vector<Truth> Truths(const std::vector<TypedEngine>& engines)
{
    ForwardMotionAngle motion;
    mpfr_t scaled, nearest;
    mpfr_inits2(ForwardMotionAngle::kBits, scaled, nearest, nullptr);
    std::vector<Truth> truths;
    for (const TypedEngine& e : engines) {
        Truth truth{e, motion.Compute(e)};
        if (truth.reach == Reach::Angle) {
            mpfr_mul_ui(scaled, motion.Degrees(), 100, MPFR_RNDN);
            mpfr_rint(nearest, scaled, MPFR_RNDN);
            truth.hundredths = mpfr_get_si(nearest, MPFR_RNDN);
            mpfr_sub(nearest, scaled, nearest, MPFR_RNDN);
            truth.nearBoundary =
                0.5 - std::fabs(mpfr_get_d(nearest, MPFR_RNDN)) < kAngleMargin * 100;
        }
        truths.push_back(truth);
    }
    mpfr_clears(scaled, nearest, nullptr);
    return truths;
}

struct Verdict {
    std::size_t engines = 0, reached = 0, unreached = 0, quarterTurns = 0, travelEnds = 0,
                nearBoundary = 0;
    std::size_t wrongHundredths = 0;
    std::size_t raisedWhereReached = 0;
    std::size_t angleWhereUnreached = 0;
    std::size_t angleForAQuarterTurn = 0;  // where no one angle is the answer
    std::vector<std::string> examples;     // the first few faults

    bool Clean() const
    {
        return wrongHundredths == 0 && raisedWhereReached == 0 && angleWhereUnreached == 0 &&
               angleForAQuarterTurn == 0;
    }
};

Verdict Judge(const CrankComputation& compute, const std::vector<Truth>& truths)
{
    Verdict v;
    auto fault = [&](std::size_t& count, const TypedEngine& e, const std::string& what) {
        ++count;
        if (v.examples.size() < 5) v.examples.push_back(Describe(e) + ": " + what);
    };
    for (const Truth& t : truths) {
        const TypedEngine& e = t.engine;
        ++v.engines;
        v.reached += t.reach == Reach::Angle;
        v.unreached += t.reach == Reach::Unreached;
        v.quarterTurns += t.reach == Reach::EveryAngleOfAQuarterTurn;
        v.travelEnds += t.reach == Reach::Angle &&
                        (e.distance == 0 || e.distance == std::min(e.stroke, 2 * e.rod));
        v.nearBoundary += t.nearBoundary;

        TCrankState state{StrToFloat(TypedHundredths(e.stroke), kPoint),
                          StrToFloat(TypedHundredths(e.rod), kPoint),
                          StrToFloat(TypedHundredths(e.distance), kPoint)};
        bool raised = false;
        try {
            compute(state);
        } catch (const EMathError&) {
            raised = true;
        }
        const std::string shown = raised ? "" : FloatToStr(state.AngleRounded, kPoint);
        switch (t.reach) {
            case Reach::Angle:
                if (raised)
                    fault(v.raisedWhereReached, e, "raised");
                else if (!t.nearBoundary && shown != ShownHundredths(t.hundredths))
                    fault(v.wrongHundredths, e,
                          "shows " + shown + ", true " + ShownHundredths(t.hundredths));
                break;
            case Reach::Unreached:
                if (!raised) fault(v.angleWhereUnreached, e, "shows " + shown + ", unreached");
                break;
            case Reach::EveryAngleOfAQuarterTurn:
                if (!raised)
                    fault(v.angleForAQuarterTurn, e, "shows " + shown + ", reached from 90 to 180");
        }
    }
    return v;
}

void Print(const char* what, const Verdict& v)
{
    std::printf(
        "%s: %zu engines, %zu reached (%zu at an end of the travel), %zu unreached, %zu reached "
        "for a whole quarter turn, %zu within %g degrees of a rounding boundary and not judged; "
        "wrong hundredths %zu, raised where reached %zu, an angle where unreached %zu, an angle "
        "for a quarter turn %zu\n",
        what, v.engines, v.reached, v.travelEnds, v.unreached, v.quarterTurns, v.nearBoundary,
        kAngleMargin, v.wrongHundredths, v.raisedWhereReached, v.angleWhereUnreached,
        v.angleForAQuarterTurn);
}

std::string Examples(const Verdict& v)
{
    std::string text;
    for (const std::string& example : v.examples) text += "\n  " + example;
    return text;
}

class ForwardMotionOracle : public testing::Test {
protected:
    void SetUp() override { SetArithmeticEnvironment(); }

    static const std::vector<Truth>& EngineTruths()
    {
        static const std::vector<Truth> truths = Truths(ForwardMotionEngines(30000, 1913));
        return truths;
    }
};

TEST_F(ForwardMotionOracle, ShownHundredthsAndFailuresAgreeWithTheMotion)
{
    const Verdict v = Judge(ComputeCrankAngle, EngineTruths());
    Print("ComputeCrankAngle", v);
    // Every kind of engine is there, so that no check passes for want of cases.
    ASSERT_GE(v.engines, 20000u);
    ASSERT_GT(v.reached, v.engines / 2);
    ASSERT_GT(v.unreached, v.engines / 8);
    ASSERT_GT(v.travelEnds, v.engines / 10);
    ASSERT_GT(v.quarterTurns, 10u);
    EXPECT_EQ(v.wrongHundredths, 0u) << Examples(v);
    EXPECT_EQ(v.raisedWhereReached, 0u) << Examples(v);
    EXPECT_EQ(v.angleWhereUnreached, 0u) << Examples(v);
    EXPECT_EQ(v.angleForAQuarterTurn, 0u) << Examples(v);
}

// The same steps without the dead-centre rule: the x87 reference, failing
// where rounding carries the cosine beyond ±1.
void StepsAsWritten(TCrankState& state)
{
    const x87::Outcome o = x87::CrankAngle(state.Stroke, state.RodLength, state.PistonFromTdc);
    if (o.failure == Failure::InvalidOp) throw EInvalidOp();
    if (o.failure == Failure::ZeroDivide) throw EZeroDivide();
    if (o.failure == Failure::Overflow) throw EOverflow();
    state.Angle = o.angle;
    state.AngleRounded = o.rounded;
}

// Faults planted around the real computation, each of which the oracle must
// catch, with the kind of fault it must find. One test for them all, so that
// the truth is worked out once.
struct PlantedFault {
    const char* name;
    CrankComputation compute;
    std::size_t Verdict::*shows;
};

const std::vector<PlantedFault> kPlantedFaults = {
    {"RodAndStrokeSwapped",
     [](TCrankState& s) {
         std::swap(s.Stroke, s.RodLength);
         ComputeCrankAngle(s);
     },
     &Verdict::wrongHundredths},
    {"DistanceFromBottomDeadCentre",
     [](TCrankState& s) {
         s.PistonFromTdc = s.Stroke - s.PistonFromTdc;
         ComputeCrankAngle(s);
     },
     &Verdict::wrongHundredths},
    {"StrokeTakenForTheCrankRadius",
     [](TCrankState& s) {
         s.Stroke *= 2;
         ComputeCrankAngle(s);
     },
     &Verdict::wrongHundredths},
    {"HundredthsCutOffInsteadOfRounded",
     [](TCrankState& s) {
         ComputeCrankAngle(s);
         s.AngleRounded = std::trunc(s.Angle * 100) / 100;
     },
     &Verdict::wrongHundredths},
    {"DistanceTakenWithoutItsSign",
     [](TCrankState& s) {
         s.PistonFromTdc = std::fabs(s.PistonFromTdc);
         ComputeCrankAngle(s);
     },
     &Verdict::angleWhereUnreached},
    {"FailureAnsweredWithZero",
     [](TCrankState& s) {
         try {
             ComputeCrankAngle(s);
         } catch (const EMathError&) {
             s.Angle = s.AngleRounded = 0;
         }
     },
     &Verdict::angleWhereUnreached},
    {"DeadCentresFailWhereRoundingPassesThem", StepsAsWritten, &Verdict::raisedWhereReached},
};

TEST_F(ForwardMotionOracle, FindsEachPlantedFault)
{
    for (const PlantedFault& fault : kPlantedFaults) {
        SCOPED_TRACE(fault.name);
        const Verdict v = Judge(fault.compute, EngineTruths());
        Print(fault.name, v);
        EXPECT_FALSE(v.Clean());
        EXPECT_GT(v.*fault.shows, 0u);
    }
}

}  // namespace
