#pragma once

#include <mpfr.h>

#include "Extended.h"

// The true crank angle, from the exact formula in 256-bit MPFR arithmetic:
// with the crank radius R = S / 2 and C = R + L − D,
// cos θ = (L² − C² − R²) / (−2·C·R), θ = acos, in degrees. No step of the
// program's own computation is used. Whoever includes this links libmpfr.
class ExactCrankAngle {
public:
    static constexpr mpfr_prec_t kBits = 256;

    ExactCrankAngle() { mpfr_inits2(kBits, S, L, D, R, C, N, M, t, x, degrees, nullptr); }
    ~ExactCrankAngle() { mpfr_clears(S, L, D, R, C, N, M, t, x, degrees, nullptr); }
    ExactCrankAngle(const ExactCrankAngle&) = delete;
    ExactCrankAngle& operator=(const ExactCrankAngle&) = delete;

    // Lengths as the program holds them. True when a crank position fits.
    bool Compute(Extended stroke, Extended rod, Extended distance)
    {
        mpfr_set_ld(S, stroke, MPFR_RNDN);
        mpfr_set_ld(L, rod, MPFR_RNDN);
        mpfr_set_ld(D, distance, MPFR_RNDN);
        return Compute();
    }

    // Lengths as a person types them, decimal texts with a point, read to
    // 256 bits rather than through any conversion of the program's.
    bool Compute(const char* stroke, const char* rod, const char* distance)
    {
        mpfr_set_str(S, stroke, 10, MPFR_RNDN);
        mpfr_set_str(L, rod, 10, MPFR_RNDN);
        mpfr_set_str(D, distance, 10, MPFR_RNDN);
        return Compute();
    }

    // The angle in degrees, after a Compute that returned true.
    mpfr_srcptr Degrees() const { return degrees; }
    // The cosine, where C·R ≠ 0.
    mpfr_srcptr Cosine() const { return x; }
    // How far |cos θ| exceeds 1 (negative inside), where C·R ≠ 0; else 0.
    double Beyond() const { return beyond_; }
    // Whether C·R = 0, so that the formula has no cosine at all.
    bool NoCosine() const { return noCosine_; }

private:
    bool Compute()
    {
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
        beyond_ = 0;
        noCosine_ = mpfr_zero_p(M) != 0;
        if (noCosine_) return false;
        mpfr_div(x, N, M, MPFR_RNDN);
        mpfr_abs(t, x, MPFR_RNDN);
        mpfr_sub_ui(t, t, 1, MPFR_RNDN);
        // The steps above round by a few units of 2⁻²⁵⁶, and a decimal text
        // is no binary fraction: within 2⁻²⁴⁰ of ±1 is a dead centre.
        if (mpfr_cmp_d(t, kDeadCentre) <= 0 && mpfr_cmp_d(t, -kDeadCentre) >= 0) {
            mpfr_set_si(x, mpfr_sgn(x), MPFR_RNDN);
            mpfr_set_ui(t, 0, MPFR_RNDN);
        }
        beyond_ = mpfr_get_d(t, MPFR_RNDN);
        if (mpfr_cmpabs_ui(x, 1) > 0) return false;
        mpfr_acos(degrees, x, MPFR_RNDN);
        mpfr_mul_ui(degrees, degrees, 180, MPFR_RNDN);
        mpfr_const_pi(t, MPFR_RNDN);
        mpfr_div(degrees, degrees, t, MPFR_RNDN);
        return true;
    }

    mpfr_t S, L, D, R, C, N, M, t, x, degrees;
    static constexpr double kDeadCentre = 0x1p-240;
    double beyond_ = 0;
    bool noCosine_ = false;
};
