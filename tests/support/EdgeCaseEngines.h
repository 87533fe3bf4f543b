#pragma once

#include <limits>
#include <ostream>
#include <vector>

#include "Extended.h"
#include "Failures.h"

// Engines at the edges of the computation, each with what comes out: an angle
// to hundredths, or the failure.
struct EdgeCaseEngine {
    const char* name;
    Extended stroke, rod, distance;
    Failure failure;
    Extended rounded = 0;  // AngleRounded, where an angle comes out
    friend void PrintTo(const EdgeCaseEngine& row, std::ostream* out) { *out << row.name; }
};

inline const std::vector<EdgeCaseEngine>& EdgeCaseEngines()
{
    constexpr Extended kMax = std::numeric_limits<Extended>::max();
    static const std::vector<EdgeCaseEngine> engines = {
        {"WindowDefaults", 65, 145, 3, Failure::None, 22.47L},
        {"LongerStroke", 70, 145, 3, Failure::None, 21.49L},
        {"HalfStroke", 65, 145, 32.5L, Failure::None, 83.57L},
        {"TopDeadCentre", 65, 145, 0, Failure::None, 0},
        {"BottomDeadCentre", 65, 145, 65, Failure::None, 180},
        {"BeyondBottomDeadCentre", 65, 145, 70, Failure::InvalidOp},
        {"AboveTopDeadCentre", 65, 145, -1, Failure::InvalidOp},
        {"NoStroke", 0, 145, 3, Failure::ZeroDivide},
        {"AllZero", 0, 0, 0, Failure::InvalidOp},
        {"PinOnCrankAxis", 65, 145, 177.5L, Failure::ZeroDivide},
        {"RodSquaredOverflows", 65, 1.1e2466L, 3, Failure::Overflow},
        {"LargestRod", 65, kMax, 3, Failure::Overflow},
        {"LargestStroke", kMax, 145, 3, Failure::Overflow},
        {"StrokeOverflowsButRodFits", 1e2470L, 1, 1, Failure::Overflow},
        // Only M = −2·C·R leaves the range; N stays finite, and unchecked the
        // cosine would come out 0 and the angle 90.
        {"OnlyTheDivisorOverflows", 1.8e2466L, 7.7e2465L, 7.7e2465L, Failure::Overflow},
        {"DenormalLengths", 1e-4940L, 1e-4940L, 0, Failure::InvalidOp},
        {"NoRod", 65, 0, 0, Failure::None, 0},
        {"NoRodPinOnCrankAxis", 65, 0, 32.5L, Failure::ZeroDivide},
        {"NegativeLengthsStillCompute", -65, -145, -3, Failure::None, 22.47L},
        // Typed lengths whose rounded cosine lands just beyond ±1 at the dead
        // centres; the long rod's lands 42 units in the last place beyond.
        {"TypedTopDeadCentre", 86.4L, 143.5L, 0, Failure::None, 0},
        {"TypedBottomDeadCentre", 86.4L, 143.5L, 86.4L, Failure::None, 180},
        {"ShortRodTopDeadCentre", 20, 27.9L, 0, Failure::None, 0},
        {"ShortRodBottomDeadCentre", 20, 26.6L, 20, Failure::None, 180},
        {"LongRodTopDeadCentre", 10.7L, 428, 0, Failure::None, 0},
        {"LongRodBottomDeadCentre", 10.7L, 428, 10.7L, Failure::None, 180},
        // Past a dead centre by less than rounding can tell, and by more.
        {"WithinRoundingAboveTopDeadCentre", 65, 145, -1e-16L, Failure::None, 0},
        {"WithinRoundingPastBottomDeadCentre", 65, 145, 65.0000000000000001L, Failure::None, 180},
        {"BeyondRoundingAboveTopDeadCentre", 65, 145, -1e-15L, Failure::InvalidOp},
        {"BeyondRoundingPastBottomDeadCentre", 65, 145, 65.000000000000001L, Failure::InvalidOp},
    };
    return engines;
}
