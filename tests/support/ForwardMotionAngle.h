#pragma once

#include <mpfr.h>

#include <stdexcept>

#include "TypedEngines.h"

// The true crank angle found from the mechanism's motion, not from the
// triangle that the program solves. Turned by θ from top dead centre (TDC), a
// crank of radius R = S / 2 holds the piston pin at R·cos θ + √(L² − R²·sin² θ)
// from the crank axis, so that the piston stands
//
//   D(θ) = R + L − (R·cos θ + √(L² − R²·sin² θ))
//
// below TDC: 0 at θ = 0, rising to S at θ = 180° where L ≥ R. A shorter rod
// stops the crank where it stands square to the cylinder, at sin θ = L / R;
// the piston can go on toward the crank axis only with the rod folding back,
// the pin at R·cos θ − √(…) while the crank turns back to TDC, where the
// piston stands at 2L. Along that path each distance is reached once, at the
// angle found here by Newton's method on D(θ), kept inside a bracket that
// bisection takes over where Newton's steps do not shrink it: near the dead
// centres, where D(θ) is flat.
//
// Lengths are the engine's hundredths of a millimetre as exact integers: the
// ends of the motion then come out exact, and the angle is the same as in
// millimetres. Whoever includes this links libmpfr.
class ForwardMotionAngle {
public:
    static constexpr mpfr_prec_t kBits = 128;

    enum class Reach {
        Angle,      // reached at one angle
        Unreached,  // no crank position puts the piston there
        // Reached at every angle from 90° to 180°: a rod of half the stroke
        // holds the pin on the crank axis for that whole quarter turn.
        EveryAngleOfAQuarterTurn,
    };

    ForwardMotionAngle()
    {
        mpfr_inits2(kBits, S, L, D, R, pi, theta, low, high, f, slope, root, step, lastStep, t, u,
                    degrees, nullptr);
        mpfr_const_pi(pi, MPFR_RNDN);
    }
    ~ForwardMotionAngle()
    {
        mpfr_clears(S, L, D, R, pi, theta, low, high, f, slope, root, step, lastStep, t, u, degrees,
                    nullptr);
    }
    ForwardMotionAngle(const ForwardMotionAngle&) = delete;
    ForwardMotionAngle& operator=(const ForwardMotionAngle&) = delete;

    // For a stroke and a rod longer than 0.
    Reach Compute(const TypedEngine& e)
    {
        mpfr_set_si(S, e.stroke, MPFR_RNDN);
        mpfr_set_si(L, e.rod, MPFR_RNDN);
        mpfr_set_si(D, e.distance, MPFR_RNDN);
        mpfr_div_2ui(R, S, 1, MPFR_RNDN);
        mpfr_set_ui(low, 0, MPFR_RNDN);
        sign_ = +1;
        if (mpfr_cmp(L, R) >= 0) {
            mpfr_set(high, pi, MPFR_RNDN);
            if (!FromLowToHigh()) return Reach::Unreached;
            if (mpfr_equal_p(L, R) && mpfr_equal_p(D, S)) return Reach::EveryAngleOfAQuarterTurn;
        } else {
            // Up to where the rod stands square to the cylinder, then folded
            // back: the branch whose travel holds the distance.
            mpfr_div(high, L, R, MPFR_RNDN);
            mpfr_asin(high, high, MPFR_RNDN);
            Evaluate(high, false);
            if (mpfr_sgn(f) < 0) sign_ = -1;
            // At TDC: the distance 0 on the way out, 2L folded back.
            Evaluate(low, false);
            if (mpfr_sgn(f) > 0) return Reach::Unreached;
        }
        Solve();
        mpfr_mul_ui(degrees, theta, 180, MPFR_RNDN);
        mpfr_div(degrees, degrees, pi, MPFR_RNDN);
        return Reach::Angle;
    }

    // The angle in degrees, after a Compute that returned Reach::Angle.
    mpfr_srcptr Degrees() const { return degrees; }

private:
    // f(θ) = sign·(D(θ) − D) for the pin on the side of the square root
    // that sign gives, which rises with θ on either branch; and f′(θ).
    void Evaluate(mpfr_srcptr at, bool withSlope)
    {
        mpfr_sin_cos(t, u, at, MPFR_RNDN);  // t = sin θ, u = cos θ
        mpfr_mul(f, R, t, MPFR_RNDN);
        mpfr_sqr(f, f, MPFR_RNDN);
        mpfr_fms(f, L, L, f, MPFR_RNDN);  // L² − R²·sin² θ
        if (mpfr_sgn(f) < 0) mpfr_set_ui(f, 0, MPFR_RNDN);
        mpfr_sqrt(root, f, MPFR_RNDN);
        if (withSlope) {
            // f′ = sign·R·sin θ + R²·sin θ·cos θ / √(…): infinite where the rod
            // stands square, which bisection then takes care of.
            mpfr_mul(slope, R, R, MPFR_RNDN);
            mpfr_mul(slope, slope, t, MPFR_RNDN);
            mpfr_mul(slope, slope, u, MPFR_RNDN);
            mpfr_div(slope, slope, root, MPFR_RNDN);
            mpfr_mul(t, R, t, MPFR_RNDN);
            if (sign_ > 0)
                mpfr_add(slope, slope, t, MPFR_RNDN);
            else
                mpfr_sub(slope, slope, t, MPFR_RNDN);
        }
        mpfr_mul_si(root, root, sign_, MPFR_RNDN);
        mpfr_fma(f, R, u, root, MPFR_RNDN);  // the pin's distance from the crank axis
        mpfr_add(t, R, L, MPFR_RNDN);
        mpfr_sub(f, t, f, MPFR_RNDN);  // D(θ)
        mpfr_sub(f, f, D, MPFR_RNDN);
        mpfr_mul_si(f, f, sign_, MPFR_RNDN);
    }

    // Whether D lies between the distances at θ = low and θ = high.
    bool FromLowToHigh()
    {
        Evaluate(low, false);
        if (mpfr_sgn(f) > 0) return false;
        Evaluate(high, false);
        return mpfr_sgn(f) >= 0;
    }

    void Solve()
    {
        constexpr int kMostSteps = 400;  // bisection alone needs about 100
        Evaluate(low, false);
        if (mpfr_zero_p(f)) return void(mpfr_set(theta, low, MPFR_RNDN));
        Evaluate(high, false);
        if (mpfr_zero_p(f)) return void(mpfr_set(theta, high, MPFR_RNDN));
        mpfr_add(theta, low, high, MPFR_RNDN);
        mpfr_div_2ui(theta, theta, 1, MPFR_RNDN);
        mpfr_sub(lastStep, high, low, MPFR_RNDN);
        for (int i = 0; i < kMostSteps; ++i) {
            Evaluate(theta, true);
            if (mpfr_zero_p(f)) return;
            mpfr_set(mpfr_sgn(f) < 0 ? low : high, theta, MPFR_RNDN);
            // Newton's step, taken where it stays inside the bracket and is
            // at most half the one before it; else the bracket is halved.
            mpfr_div(step, f, slope, MPFR_RNDN);
            mpfr_sub(t, theta, step, MPFR_RNDN);
            mpfr_mul_2ui(u, step, 1, MPFR_RNDN);
            const bool newton = mpfr_number_p(t) && mpfr_cmp(t, low) > 0 && mpfr_cmp(t, high) < 0 &&
                                mpfr_cmpabs(u, lastStep) <= 0;
            if (newton) {
                mpfr_swap(theta, t);
            } else {
                mpfr_add(t, low, high, MPFR_RNDN);
                mpfr_div_2ui(t, t, 1, MPFR_RNDN);
                mpfr_sub(step, theta, t, MPFR_RNDN);
                mpfr_swap(theta, t);
            }
            mpfr_abs(lastStep, step, MPFR_RNDN);
            if (mpfr_cmp_ui_2exp(lastStep, 1, -100) <= 0) return;
        }
        throw std::runtime_error("the forward motion's inversion did not converge");
    }

    mpfr_t S, L, D, R, pi, theta, low, high, f, slope, root, step, lastStep, t, u, degrees;
    int sign_ = 1;
};
