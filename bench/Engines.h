#pragma once

#include <random>
#include <sstream>
#include <vector>

#include "CrankAngle.h"
#include "Exceptions.h"
#include "Extended.h"
#include "StrToFloat.h"

// Realistic engines for the benchmarks: stroke 20 to 200 mm, rod 1.2 to 4
// strokes, the piston anywhere between the dead centres; half typed as a person
// would (up to two decimals), half with every significand bit in play. Only
// engines whose angle computes: a typed distance can round onto a dead centre,
// where the steps may fail.
struct Engine {
    Extended stroke, rod, distance;
};

inline std::vector<Engine> RealisticEngines(std::size_t count, unsigned seed = 13)
{
    std::mt19937_64 random(seed);
    auto unit = [&] { return std::ldexp(static_cast<Extended>(random()), -64); };
    auto typed = [&](Extended value) {
        std::ostringstream text;
        text.setf(std::ios::fixed);
        text.precision(static_cast<int>(random() % 3));
        text << static_cast<double>(value);
        return StrToFloat(text.str(), TFormatSettings{'.'});
    };
    std::vector<Engine> engines;
    engines.reserve(count);
    for (std::size_t i = 0; engines.size() < count; ++i) {
        const Extended stroke = 20 + 180 * unit();
        const Extended rod = (1.2L + 2.8L * unit()) * stroke;
        const Extended distance = (0.001L + 0.998L * unit()) * stroke;
        const Engine engine = i % 2 == 0 ? Engine{typed(stroke), typed(rod), typed(distance)}
                                         : Engine{stroke, rod, distance};
        TCrankState state{engine.stroke, engine.rod, engine.distance};
        try {
            ComputeCrankAngle(state);
            engines.push_back(engine);
        } catch (const EMathError&) {
        }
    }
    return engines;
}
