#pragma once

#include <stdexcept>
#include <string>

// Requests to stop from the user (Ctrl-C) or the system (a termination request). Once they are
// caught, a request only records itself, and long loops and file writes end at their next safe
// point by throwing Interrupted, so that nothing is left half-written. A second request ends
// the program at once, as if nothing caught it.
namespace morvane {

// The request that ended a piece of work: its signal number (SIGINT for Ctrl-C).
class Interrupted : public std::runtime_error {
public:
    explicit Interrupted(int number)
        : std::runtime_error("interrupted by signal " + std::to_string(number)),
          signalNumber(number) {}
    int signalNumber;
};

// Catches the requests from now on. Called once, at the start of a program that wants them.
void CatchInterruptions();

// Throws Interrupted once a request has come.
void ThrowIfInterrupted();

// Called first on a helper thread: the requests go to the program's other threads, so that
// none of the helper's reads or writes is cut short by one.
void LeaveInterruptionsToOtherThreads();

} // namespace morvane
