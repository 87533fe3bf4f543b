#pragma once

// Connects to the X display that DISPLAY names, waits for one answer and
// disconnects: where a display accepts and never answers, the start is seen
// to stall on the display itself, not on the toolkit behind it. A display
// that refuses is left to the toolkit, which says why.
void ReachXDisplay();
