#pragma once

#include <cstring>

#include "Extended.h"

// Whether two extended numbers have the same 80 bits: sign, exponent and
// significand. Unlike ==, it tells −0 from +0 and a NaN from another.
inline bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}
