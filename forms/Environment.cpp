/*
 * Reads an environment variable, counting an empty value as not set.
 */
#include "Environment.h"

#include <cstdlib>

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}
