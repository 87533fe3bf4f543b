#pragma once

#include <cstdint>

// Sets the x87 unit for the whole program: 64-bit significand, rounding to
// nearest with ties to even. Every x87 exception stays masked in hardware: an
// unmasked one would trap inside the toolkit and the C library, where no C++
// exception may be thrown. The failures that count (invalid operation, division
// by zero, overflow) are raised by ExtendedMath.h instead.
void SetArithmeticEnvironment();

// The x87 control word now in force.
std::uint16_t ArithmeticControlWord();
