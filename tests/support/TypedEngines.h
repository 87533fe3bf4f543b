#pragma once

#include <cstdio>
#include <string>

// An engine as a builder types it: each length a whole number of hundredths of
// a millimetre, written as decimal text with a point, so that an oracle can
// read the very number typed and the program its own conversion of it.
struct TypedEngine {
    long stroke, rod, distance;  // hundredths of a millimetre
};

// Hundredths of a millimetre as typed: "65.37", "-0.01", "0.00".
inline std::string TypedHundredths(long hundredths)
{
    const char* sign = hundredths < 0 ? "-" : "";
    const long magnitude = hundredths < 0 ? -hundredths : hundredths;
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld.%02ld", sign, magnitude / 100, magnitude % 100);
    return text;
}

inline std::string Describe(const TypedEngine& e)
{
    return "stroke " + TypedHundredths(e.stroke) + ", rod " + TypedHundredths(e.rod) +
           ", distance " + TypedHundredths(e.distance);
}

// An angle in hundredths of a degree as the window shows it with a point,
// written from the integer: "22.47", "90.1", "180", "0".
inline std::string ShownHundredths(long hundredths)
{
    char text[32];
    if (hundredths % 100 == 0)
        std::snprintf(text, sizeof text, "%ld", hundredths / 100);
    else if (hundredths % 10 == 0)
        std::snprintf(text, sizeof text, "%ld.%ld", hundredths / 100, hundredths % 100 / 10);
    else
        std::snprintf(text, sizeof text, "%ld.%02ld", hundredths / 100, hundredths % 100);
    return text;
}
