#include "CrankAngle.h"

#include <limits>

#include "ExtendedMath.h"

namespace {

struct Steps {
    Extended M;  // the cosine's divisor, kept for the check below
    Extended angle;
    Extended rounded;

    // On the masked FPU every failure leaves an infinity or a NaN that flows
    // on into the angle, but for one: M overflowing while N stays finite gives
    // a cosine of 0. So a finite M and angle mean nothing failed.
    bool NothingFailed() const { return std::isfinite(M) && std::isfinite(angle); }
};

// At a dead centre the exact cosine is ±1, and the rounded steps may land it a
// few units in the last place beyond. A cosine past ±1 by no more than their
// rounding error is taken as ±1; further out no crank position fits the
// lengths, and the square root fails as it must.
Extended SnapToDeadCentre(Extended x, Extended L, Extended C, Extended R, Extended M)
{
    if (!(std::fabs(x) > 1) || !std::isfinite(x)) [[likely]]
        return x;
    if (std::fabs(x) - 1 <= CosineErrorBound(L, C, R, M)) return std::copysign(Extended(1), x);
    return x;
}

template <class Fpu>
Steps CrankSteps(Extended S, Extended L, Extended D)
{
    const Extended R = Fpu::Div(S, 2);               // crank radius
    const Extended C = Fpu::Sub(Fpu::Add(R, L), D);  // crank axis to piston pin
    const Extended N = Fpu::Sub(Fpu::Sub(Fpu::Mul(L, L), Fpu::Mul(C, C)), Fpu::Mul(R, R));
    const Extended M = Fpu::Mul(Fpu::Mul(C, -2), R);
    const Extended x = SnapToDeadCentre(Fpu::Div(N, M), L, C, R, M);  // cos of the crank angle
    const Extended y = Fpu::Sqrt(Fpu::Sub(1, Fpu::Mul(x, x)));
    const Extended radians = Fpu::ArcTan2(y, x);  // arc cosine of x, 0 to π
    const Extended angle = Fpu::Div(Fpu::Mul(radians, 180), kPi);
    const std::int64_t hundredths = Fpu::RoundToInt64(Fpu::Mul(angle, kHundredths));
    return {M, angle, Fpu::Div(static_cast<Extended>(hundredths), kHundredths)};
}

}  // namespace

// With u = 2⁻⁶⁴ and T = L² + C² + R², to first order in u:
// - N's three products and two differences each round by u times at most T,
//   and M and the quotient by u each: steps 3 to 5 move x by 5u·T/|M|.
// - C is off by u·(|R + L| + |C|) after its two roundings, and x moves with C
//   by 2·|x·R − C|/|M| per unit: with |x| near 1 that is at most
//   2u·(|R| + |L| + |C|)·(|R| + |C|)/|M| ≤ 5u·T/|M|.
// - While |M| is a normal number, a product that underflows is off by less
//   than u·|M| ≤ u·T: 3u·T/|M| for the three squares.
// That is 13u·T/|M|; 16 covers the second-order terms and this bound's own
// rounding. The estimate holds while |M| is normal and the bound small (here
// below 2⁻³²); beyond, the lengths are too ill-conditioned for the steps to
// tell a dead centre, and nothing is widened.
Extended CosineErrorBound(Extended L, Extended C, Extended R, Extended M)
{
    constexpr Extended u = 0x1p-64L, kWidest = 0x1p-32L;
    const Extended magnitude = std::fabs(M);
    if (!(magnitude >= std::numeric_limits<Extended>::min()) || !std::isfinite(magnitude)) return 0;
    // u first, so that the sum of the squares cannot overflow.
    const Extended bound = 16 * (u * L * L + u * C * C + u * R * R) / magnitude;
    return bound <= kWidest ? bound : 0;
}

void ComputeCrankAngle(TCrankState& state)
{
    const Extended S = state.Stroke, L = state.RodLength, D = state.PistonFromTdc;

    // Checking each operation costs more than the steps themselves, so the
    // steps run unchecked first, and again checked only when something failed:
    // that pass raises at the failing operation.
    Steps steps = CrankSteps<fpu::Masked>(S, L, D);
    if (!steps.NothingFailed()) [[unlikely]]
        steps = CrankSteps<fpu::Checked>(S, L, D);

    state.Angle = steps.angle;
    state.AngleRounded = steps.rounded;
}
