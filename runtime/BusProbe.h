#pragma once

#include <chrono>
#include <string>

// A bounded look at a D-Bus message bus before anything else uses it. Qt and
// libdbus wait on a bus without a limit of their own (a stopped daemon, a
// socket that accepts and never answers) or for 25 seconds a call (one that
// answers only the handshake); this asks the bus once, with a deadline, and
// says whether it answers. Plain sockets: connect, the SASL handshake
// (EXTERNAL), Hello, all sent in one write, and the replies read by poll.

enum class BusAnswer {
    Answers,    // the handshake and Hello are answered (or the handshake refused)
    Refused,    // nothing listens there, or it hangs up: libdbus fails at once too
    Silent,     // connected, but no answer before the deadline
    NotProbed,  // an address this probe does not speak (autolaunch:, unixexec:, ...)
};

struct BusProbe {
    BusAnswer answer = BusAnswer::NotProbed;
    // Where the session bus says the accessibility bus is (org.a11y.Bus
    // GetAddress, not started if it is not running), when asked for.
    std::string accessibilityBus;
};

// Probes the bus at a D-Bus address ("unix:path=...", "unix:abstract=...",
// "tcp:host=...,port=...", several separated by ';': the first that
// connects counts, as with libdbus). With askAccessibilityBus, the session
// bus is also asked for the accessibility bus's address, in the same write.
BusProbe ProbeBus(const std::string& address, std::chrono::milliseconds deadline,
                  bool askAccessibilityBus = false);
