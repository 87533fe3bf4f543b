#include "CrankAngle.h"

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

template <class Fpu>
Steps CrankSteps(Extended S, Extended L, Extended D)
{
    const Extended R = Fpu::Div(S, 2);               // crank radius
    const Extended C = Fpu::Sub(Fpu::Add(R, L), D);  // crank axis to piston pin
    const Extended N = Fpu::Sub(Fpu::Sub(Fpu::Mul(L, L), Fpu::Mul(C, C)), Fpu::Mul(R, R));
    const Extended M = Fpu::Mul(Fpu::Mul(C, -2), R);
    const Extended x = Fpu::Div(N, M);  // law of cosines: cos of the crank angle
    const Extended y = Fpu::Sqrt(Fpu::Sub(1, Fpu::Mul(x, x)));
    const Extended radians = Fpu::ArcTan2(y, x);  // arc cosine of x, 0 to π
    const Extended angle = Fpu::Div(Fpu::Mul(radians, 180), kPi);
    const std::int64_t hundredths = Fpu::RoundToInt64(Fpu::Mul(angle, 100));
    return {M, angle, Fpu::Div(static_cast<Extended>(hundredths), 100)};
}

}  // namespace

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
