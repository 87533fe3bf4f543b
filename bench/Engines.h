#pragma once

#include <vector>

#include "CrankAngle.h"
#include "Extended.h"
#include "Failures.h"
#include "TypedLengths.h"

// Realistic engines for the benchmarks: stroke 20 to 200 mm, rod 1.2 to 4
// strokes, the piston anywhere between the dead centres; half typed as a person
// would (up to two decimals), half with every significand bit in play. Only
// engines whose angle computes.
struct Engine {
    Extended stroke, rod, distance;
};

inline std::vector<Engine> RealisticEngines(std::size_t count, unsigned seed = 13)
{
    LengthGenerator lengths(seed);
    std::vector<Engine> engines;
    engines.reserve(count);
    for (std::size_t i = 0; engines.size() < count; ++i) {
        const Extended stroke = 20 + 180 * lengths.Unit();
        const Extended rod = (1.2L + 2.8L * lengths.Unit()) * stroke;
        const Extended distance = (0.001L + 0.998L * lengths.Unit()) * stroke;
        const Engine engine =
            i % 2 == 0 ? Engine{lengths.Typed(stroke), lengths.Typed(rod), lengths.Typed(distance)}
                       : Engine{stroke, rod, distance};
        TCrankState state{engine.stroke, engine.rod, engine.distance};
        if (FailureOf([&] { ComputeCrankAngle(state); }) == Failure::None)
            engines.push_back(engine);
    }
    return engines;
}
