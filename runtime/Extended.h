#pragma once

#include <limits>

// The 80-bit IEEE 754 double-extended number: 64-bit significand with an
// explicit integer bit, 15-bit exponent. On x86-64 Linux this is long double,
// computed by the x87 unit.
using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64, "Extended needs a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "Extended needs a 15-bit exponent");
static_assert(std::numeric_limits<Extended>::is_iec559, "Extended must be IEEE arithmetic");
