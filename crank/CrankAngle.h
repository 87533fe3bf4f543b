// The crank geometry of a piston engine: from the stroke, the connecting-rod
// length and the piston's distance below top dead centre (TDC), the crank angle
// at which the piston stands there. TCrankState holds the lengths and the angle;
// ComputeCrankAngle turns the one into the other. No user interface here.
#pragma once

#include "CrankState.h"
#include "Extended.h"

// π as the nearest extended value: significand 0xC90FDAA22168C235, exponent 1.
inline constexpr Extended kPi = 0xC.90FDAA22168C235p-2L;

// AngleRounded counts hundredths of a degree.
inline constexpr Extended kHundredths = 100;

// Computes state.Angle and then state.AngleRounded from the three lengths.
//
// The angle is that of the triangle crank axis, crank pin, piston pin, whose
// sides are the crank radius, the rod and the pin distance. Every step is one
// extended operation, in a fixed order that decides the last bits.
//
// Raises EZeroDivide, EInvalidOp or EOverflow (no crank position fits the
// lengths, or they leave the extended range); state is then left as it was.
//
// At the dead centres the exact cosine is ±1, and rounding may carry it just
// beyond: there the angle is 0 or 180, not a failure.
void ComputeCrankAngle(TCrankState& state);

// How far the rounding of the steps up to the cosine x = N ÷ M can carry it
// from the cosine of the lengths as given, from the rod L, the pin distance C,
// the crank radius R and M as the steps computed them. 0 where no such bound
// holds: M is not a normal number, or the lengths are so ill-conditioned that
// the bound would exceed 2⁻³².
Extended CosineErrorBound(Extended L, Extended C, Extended R, Extended M);
