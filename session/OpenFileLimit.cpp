/*
 * Reads RLIMIT_NOFILE, lifts its soft value if below the target, and returns a count even when a
 * call fails.
 */
#include "OpenFileLimit.h"

#include <sys/resource.h>

#include <algorithm>

long RaiseOpenFileLimit(long wanted)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    const rlim_t target = std::min<rlim_t>(static_cast<rlim_t>(wanted), limit.rlim_max);
    if (limit.rlim_cur < target) {
        limit.rlim_cur = target;
        // A refused call leaves the unapplied target in limit, so the real value is read again.
        if (setrlimit(RLIMIT_NOFILE, &limit) != 0) getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur == RLIM_INFINITY ? wanted : static_cast<long>(limit.rlim_cur);
}
