#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>

#include "Extended.h"
#include "StrToFloat.h"

// Lengths for sweeps over engines, from one seeded generator: uniform ones with
// every significand bit in play, and lengths as a person types them, written
// with a few decimals and read back through the calculator's own conversion.
class LengthGenerator {
public:
    explicit LengthGenerator(std::uint64_t seed) : random_(seed) {}

    // In [0, 1), all 64 significand bits drawn.
    Extended Unit() { return std::ldexp(static_cast<Extended>(random_()), -64); }
    Extended Uniform(Extended low, Extended high) { return low + (high - low) * Unit(); }

    // With 0, 1 or 2 decimals, drawn.
    Extended Typed(Extended value) { return AsTyped(value, DrawnDecimals()); }
    // A uniform value in [low, high) as typed; the decimals are drawn first.
    Extended TypedBetween(Extended low, Extended high)
    {
        const int decimals = DrawnDecimals();
        return AsTyped(Uniform(low, high), decimals);
    }

    // The value written with so many decimals, and converted as the window would.
    static Extended AsTyped(Extended value, int decimals)
    {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(decimals);
        text << static_cast<double>(value);
        return StrToFloat(text.str(), TFormatSettings{'.'});
    }

    std::mt19937_64& Random() { return random_; }

private:
    int DrawnDecimals() { return static_cast<int>(random_() % 3); }

    std::mt19937_64 random_;
};
