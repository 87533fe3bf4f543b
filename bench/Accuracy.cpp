// How close ComputeCrankAngle comes to the true crank angle: the exact formula
// evaluated with MPFR at 256 bits over realistic engines, from one dead centre
// to the other and in their neighbourhoods. Prints a Markdown table: the error
// of Angle in units of the last place of the true angle, the worst error in degrees, how many
// AngleRounded differ from the true angle rounded to hundredths, and how many
// inputs failed although a crank position exists; then the worst inputs.
//
//   accuracy [ENGINES_PER_REGION_UNIT]
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CrankAngle.h"
#include "Exceptions.h"
#include "FloatEnvironment.h"
#include "StrToFloat.h"

namespace {

constexpr mpfr_prec_t kBits = 256;

// The true angle in degrees, or false when no crank position fits.
class ExactAngle {
public:
    ExactAngle() { mpfr_inits2(kBits, S, L, D, R, C, N, M, t, x, nullptr); }
    ~ExactAngle() { mpfr_clears(S, L, D, R, C, N, M, t, x, nullptr); }

    bool Compute(Extended s, Extended l, Extended d, mpfr_t degrees)
    {
        mpfr_set_ld(S, s, MPFR_RNDN);
        mpfr_set_ld(L, l, MPFR_RNDN);
        mpfr_set_ld(D, d, MPFR_RNDN);
        mpfr_div_ui(R, S, 2, MPFR_RNDN);
        mpfr_add(C, R, L, MPFR_RNDN);
        mpfr_sub(C, C, D, MPFR_RNDN);
        mpfr_sqr(N, L, MPFR_RNDN);
        mpfr_sqr(t, C, MPFR_RNDN);
        mpfr_sub(N, N, t, MPFR_RNDN);
        mpfr_sqr(t, R, MPFR_RNDN);
        mpfr_sub(N, N, t, MPFR_RNDN);
        mpfr_mul(M, C, R, MPFR_RNDN);
        mpfr_mul_si(M, M, -2, MPFR_RNDN);
        if (mpfr_zero_p(M)) return false;
        mpfr_div(x, N, M, MPFR_RNDN);
        if (mpfr_cmpabs_ui(x, 1) > 0) return false;
        mpfr_acos(degrees, x, MPFR_RNDN);
        mpfr_mul_ui(degrees, degrees, 180, MPFR_RNDN);
        mpfr_const_pi(t, MPFR_RNDN);
        mpfr_div(degrees, degrees, t, MPFR_RNDN);
        return true;
    }

private:
    mpfr_t S, L, D, R, C, N, M, t, x;
};

struct Worst {
    double ulps = -1;
    Extended s = 0, l = 0, d = 0, angle = 0;
    double exact = 0;
};

struct Region {
    const char* name;
    std::size_t engines = 0, computed = 0, roundedWrong = 0, raisedButExists = 0;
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
    std::mt19937_64 random(2026);
    auto uniform = [&] { return std::ldexp(static_cast<Extended>(random()), -64); };
    auto typed = [&](Extended value, int decimals) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(decimals);
        text << static_cast<double>(value);
        return StrToFloat(text.str(), TFormatSettings{'.'});
    };

    // Where the piston stands, as a share of the stroke.
    struct Place {
        const char* name;
        std::size_t engines;
        Extended (*share)(Extended u);
    };
    const Place places[] = {
        {"TDC to BDC", 16 * unit, [](Extended u) { return 0.001L + 0.998L * u; }},
        {"near TDC", unit, [](Extended u) { return u * 1e-3L; }},
        {"at TDC", unit, [](Extended) { return Extended(0); }},
        {"near BDC", unit, [](Extended u) { return 1 - u * 1e-3L; }},
        {"at BDC", unit, [](Extended) { return Extended(1); }},
    };

    ExactAngle exact;
    mpfr_t degrees, hundredths;
    mpfr_inits2(kBits, degrees, hundredths, nullptr);
    std::vector<Region> regions;
    for (const Place& place : places) {
        Region region;
        region.name = place.name;
        for (std::size_t i = 0; i < place.engines; ++i) {
            // Lengths as typed, to a tenth or a hundredth of a millimetre.
            const int decimals = 1 + static_cast<int>(random() % 2);
            const Extended s = typed(20 + 180 * uniform(), decimals);
            const Extended l = typed((1.2L + 2.8L * uniform()) * s, decimals);
            Extended d = place.share(uniform()) * s;
            if (place.share(0) == place.share(1))
                d = place.share(0) * s;  // exactly at a dead centre
            else
                d = typed(d, place.share(1) - place.share(0) < 0.01L ? 6 : decimals);

            ++region.engines;
            const bool exists = exact.Compute(s, l, d, degrees);
            TCrankState state{s, l, d};
            try {
                ComputeCrankAngle(state);
            } catch (const EMathError&) {
                if (exists) ++region.raisedButExists;
                continue;
            }
            if (!exists) continue;
            ++region.computed;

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
    mpfr_clears(degrees, hundredths, nullptr);

    std::printf(
        "| region | engines | computed | ulp median | ulp 99%% | ulp worst | worst error, deg "
        "| AngleRounded wrong | raised, angle exists |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (Region& r : regions) {
        std::sort(r.ulps.begin(), r.ulps.end());
        const bool any = !r.ulps.empty();
        std::printf("| %s | %zu | %zu | %s | %s | %s | %s | %zu | %zu |\n", r.name, r.engines,
                    r.computed, any ? Number(r.ulps[r.ulps.size() / 2]).c_str() : "-",
                    any ? Number(r.ulps[r.ulps.size() * 99 / 100]).c_str() : "-",
                    any ? Number(r.ulps.back()).c_str() : "-", Number(r.worstDegrees).c_str(),
                    r.roundedWrong, r.raisedButExists);
    }
    std::printf("\nWorst Angle per region (stroke, rod, distance: computed against true):\n");
    for (const Region& r : regions) {
        if (r.worst.ulps < 0) continue;
        std::printf("- %s: %.21Lg, %.21Lg, %.21Lg: %.21Lg against %.21g (%s ulp)\n", r.name,
                    r.worst.s, r.worst.l, r.worst.d, r.worst.angle, r.worst.exact,
                    Number(r.worst.ulps).c_str());
    }
    return 0;
}
