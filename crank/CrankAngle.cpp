#include "CrankAngle.h"

#include "ExtendedMath.h"

using fpu::Add;
using fpu::ArcTan2;
using fpu::Div;
using fpu::Mul;
using fpu::RoundToInt64;
using fpu::Sqrt;
using fpu::Sub;

void ComputeCrankAngle(TCrankState& state)
{
    const Extended S = state.Stroke;
    const Extended L = state.RodLength;
    const Extended D = state.PistonFromTdc;

    const Extended R = Div(S, 2);            // crank radius
    const Extended C = Sub(Add(R, L), D);    // crank axis to piston pin
    const Extended N = Sub(Sub(Mul(L, L), Mul(C, C)), Mul(R, R));
    const Extended M = Mul(Mul(C, -2), R);
    const Extended x = Div(N, M);            // law of cosines: cos of the crank angle
    const Extended y = Sqrt(Sub(1, Mul(x, x)));
    const Extended radians = ArcTan2(y, x);  // arc cosine of x, 0 to π
    const Extended angle = Div(Mul(radians, 180), kPi);
    const std::int64_t hundredths = RoundToInt64(Mul(angle, 100));
    const Extended rounded = Div(static_cast<Extended>(hundredths), 100);

    state.Angle = angle;
    state.AngleRounded = rounded;
}
