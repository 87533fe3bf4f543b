#pragma once

#include "Extended.h"

// The five numbers the calculator holds for the whole run. All start at zero
// and each keeps its last written value from one command to the next.
struct TCrankState {
    Extended Stroke = 0;         // mm
    Extended RodLength = 0;      // mm, crank pin to piston pin
    Extended PistonFromTdc = 0;  // mm below top dead centre
    Extended Angle = 0;          // degrees from top dead centre, as computed
    Extended AngleRounded = 0;   // Angle to hundredths: the value displayed
};
