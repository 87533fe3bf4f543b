#pragma once

#include <QString>

// The process environment as the form library reads it.

// True when the variable is set to something other than the empty text.
bool IsSet(const char* variable);
