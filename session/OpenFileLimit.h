#pragma once

// How many files the process may have open at once (RLIMIT_NOFILE). A toolkit
// opens its display, fonts, plugins and wake-up pipes before a window shows;
// under a low limit they fail one by one, some with an abort. The soft limit
// is raised towards wanted as far as the hard limit lets it; returns the
// limit then in force.
long RaiseOpenFileLimit(long wanted);
