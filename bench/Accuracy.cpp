// How close ComputeCrankAngle comes to the true crank angle: the exact formula
// evaluated with MPFR at 256 bits over realistic engines, from one dead centre
// to the other and in their neighbourhoods. Prints a Markdown table: the error
// of Angle in units of the last place of the true angle, the worst error in
// degrees, how many AngleRounded differ from the true angle rounded to
// hundredths, how many inputs failed although a crank position exists, and how
// many computed although the true cosine lies beyond ±1 by more than twice the
// rounding bound the computation allows itself; then the worst inputs. Lengths
// are typed to a tenth or a hundredth of a millimetre, or carry every bit.
//
//   accuracy [ENGINES_PER_REGION_UNIT]
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "CrankAngle.h"
#include "ExactCrankAngle.h"
#include "Exceptions.h"
#include "FloatEnvironment.h"
#include "TypedLengths.h"

namespace {

constexpr mpfr_prec_t kBits = ExactCrankAngle::kBits;

struct Worst {
    double ulps = -1;
    Extended s = 0, l = 0, d = 0, angle = 0;
    double exact = 0;
};

struct Region {
    const char* lengths;
    const char* name;
    std::size_t engines = 0, computed = 0, roundedWrong = 0, raisedButExists = 0,
                computedButNone = 0;
    std::vector<double> ulps;
    double worstDegrees = 0;
    Worst worst;
};

std::string Number(double v)
{
    char text[32];
    if (v >= 1000 || (v > 0 && v < 0.01))
        std::snprintf(text, sizeof text, "%.3g", v);
    else
        std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

}  // namespace

int main(int argc, char* argv[])
{
    SetArithmeticEnvironment();
    const std::size_t unit = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 60000;
    LengthGenerator generator(2026);
    auto uniform = [&] { return generator.Unit(); };
    // A length as typed to so many decimals; every bit kept where decimals < 0.
    auto typed = [](Extended value, int decimals) {
        return decimals < 0 ? value : LengthGenerator::AsTyped(value, decimals);
    };

    // Where the piston stands, as a share of the stroke.
    // Just past a dead centre the distance is no length a person types: it
    // probes the bound, within a few of its widths of the crank's reach.
    struct Place {
        const char* name;
        std::size_t engines;
        Extended (*share)(Extended u);
        bool typedDistance = true;
    };
    const Place places[] = {
        {"TDC to BDC", 16 * unit, [](Extended u) { return 0.001L + 0.998L * u; }},
        {"near TDC", unit, [](Extended u) { return u * 1e-3L; }},
        {"at TDC", unit, [](Extended) { return Extended(0); }},
        {"just above TDC", unit, [](Extended u) { return -u * 1e-17L; }, false},
        {"near BDC", unit, [](Extended u) { return 1 - u * 1e-3L; }},
        {"at BDC", unit, [](Extended) { return Extended(1); }},
        {"just past BDC", unit, [](Extended u) { return 1 + u * 1e-17L; }, false},
    };
    struct Lengths {
        const char* name;
        int decimals;
    };
    const Lengths precisions[] = {{"to 0.1 mm", 1}, {"to 0.01 mm", 2}, {"every bit", -1}};

    ExactCrankAngle exact;
    mpfr_t hundredths;
    mpfr_init2(hundredths, kBits);
    std::vector<Region> regions;
    for (const Lengths& lengths : precisions) {
        for (const Place& place : places) {
            Region region;
            region.lengths = lengths.name;
            region.name = place.name;
            const int decimals = lengths.decimals;
            for (std::size_t i = 0; i < place.engines; ++i) {
                const Extended s = typed(20 + 180 * uniform(), decimals);
                const Extended l = typed((1.2L + 2.8L * uniform()) * s, decimals);
                Extended d = place.share(uniform()) * s;
                if (place.share(0) == place.share(1))
                    d = place.share(0) * s;  // exactly at a dead centre
                else if (decimals >= 0 && place.typedDistance)
                    d = typed(d, place.share(1) - place.share(0) < 0.01L ? 6 : decimals);

                ++region.engines;
                const bool exists = exact.Compute(s, l, d);
                const double beyond = exact.Beyond();
                mpfr_srcptr degrees = exact.Degrees();
                TCrankState state{s, l, d};
                try {
                    ComputeCrankAngle(state);
                } catch (const EMathError&) {
                    if (exists) ++region.raisedButExists;
                    continue;
                }
                // The bound from the steps' own intermediate values.
                const Extended R = s / 2, C = (R + l) - d, M = (C * -2) * R;
                if (beyond > 2 * static_cast<double>(CosineErrorBound(l, C, R, M)))
                    ++region.computedButNone;
                ++region.computed;
                if (!exists) continue;

                const double exactDegrees = mpfr_get_d(degrees, MPFR_RNDN);
                mpfr_t error;
                mpfr_init2(error, kBits);
                mpfr_set_ld(error, state.Angle, MPFR_RNDN);
                mpfr_sub(error, error, degrees, MPFR_RNDN);
                mpfr_abs(error, error, MPFR_RNDN);
                const double errorDegrees = mpfr_get_d(error, MPFR_RNDN);
                region.worstDegrees = std::max(region.worstDegrees, errorDegrees);
                if (exactDegrees != 0) {  // at TDC the true angle is 0, which has no last place
                    const double ulp = std::ldexp(1.0, std::ilogb(exactDegrees) - 63);
                    const double ulps = errorDegrees / ulp;
                    region.ulps.push_back(ulps);
                    if (ulps > region.worst.ulps)
                        region.worst = {ulps, s, l, d, state.Angle, exactDegrees};
                }
                mpfr_clear(error);

                mpfr_mul_ui(hundredths, degrees, 100, MPFR_RNDN);
                mpfr_rint(hundredths, hundredths, MPFR_RNDN);
                const long trueHundredths = mpfr_get_si(hundredths, MPFR_RNDN);
                if (std::llrint(state.AngleRounded * 100) != trueHundredths) ++region.roundedWrong;
            }
            regions.push_back(std::move(region));
        }
    }
    mpfr_clear(hundredths);

    std::printf(
        "| lengths | region | engines | computed | ulp median | ulp 99%% | ulp worst "
        "| worst error, deg | AngleRounded wrong | raised, angle exists "
        "| computed, cosine beyond ±(1 + 2B) |\n");
    std::printf("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (Region& r : regions) {
        std::sort(r.ulps.begin(), r.ulps.end());
        const bool any = !r.ulps.empty();
        std::printf("| %s | %s | %zu | %zu | %s | %s | %s | %s | %zu | %zu | %zu |\n", r.lengths,
                    r.name, r.engines, r.computed,
                    any ? Number(r.ulps[r.ulps.size() / 2]).c_str() : "-",
                    any ? Number(r.ulps[r.ulps.size() * 99 / 100]).c_str() : "-",
                    any ? Number(r.ulps.back()).c_str() : "-", Number(r.worstDegrees).c_str(),
                    r.roundedWrong, r.raisedButExists, r.computedButNone);
    }
    std::printf("\nWorst Angle per region (stroke, rod, distance: computed against true):\n");
    for (const Region& r : regions) {
        if (r.worst.ulps < 0) continue;
        std::printf("- %s, %s: %.21Lg, %.21Lg, %.21Lg: %.21Lg against %.21g (%s ulp)\n", r.lengths,
                    r.name, r.worst.s, r.worst.l, r.worst.d, r.worst.angle, r.worst.exact,
                    Number(r.worst.ulps).c_str());
    }
    return 0;
}
