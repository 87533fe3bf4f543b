#pragma once

#include <functional>

class QWidget;

// Runs then once, on the event loop, after the window's first paint has
// been sent to the screen.
void AfterFirstPaint(QWidget& window, std::function<void()> then);
