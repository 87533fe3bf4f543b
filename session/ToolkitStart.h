#pragma once

#include <functional>

// Starts the toolkit by calling start, which makes the QApplication. What
// Qt says meanwhile is held and passed on once the window can open; where no
// window can (Qt's platform cannot start, or its screen cannot be painted
// on), one sentence says why instead, and the program ends with exit code 1.
void StartToolkit(const std::function<void()>& start);
