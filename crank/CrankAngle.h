// The crank geometry of a piston engine: from the stroke, the connecting-rod
// length and the piston's distance below top dead centre (TDC), the crank angle
// at which the piston stands there. TCrankState holds the lengths and the angle;
// ComputeCrankAngle turns the one into the other. No user interface here.
#pragma once

#include "CrankState.h"
#include "Extended.h"

// π as the nearest extended value: significand 0xC90FDAA22168C235, exponent 1.
inline constexpr Extended kPi = 0xC.90FDAA22168C235p-2L;

// Computes state.Angle and then state.AngleRounded from the three lengths.
//
// The angle is that of the triangle crank axis, crank pin, piston pin, whose
// sides are the crank radius, the rod and the pin distance. Every step is one
// extended operation, in a fixed order that decides the last bits.
//
// Raises EZeroDivide, EInvalidOp or EOverflow (no crank position fits the
// lengths, or they leave the extended range); state is then left as it was.
void ComputeCrankAngle(TCrankState& state);
