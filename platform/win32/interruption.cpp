#include "platform/interruption.h"

#include <atomic>
#include <csignal>
#include <windows.h>

namespace morvane {
namespace {

// The request that came, 0 before one does; set from the console's own thread.
std::atomic<int> requested{0};

BOOL WINAPI Record(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    // A second request gets the system's default handling: the program ends.
    int none = 0;
    return requested.compare_exchange_strong(none, event == CTRL_C_EVENT ? SIGINT : SIGTERM)
               ? TRUE
               : FALSE;
}

} // namespace

void CatchInterruptions() {
    SetConsoleCtrlHandler(Record, TRUE);
}

void LeaveInterruptionsToOtherThreads() {
    // The console's requests come on a thread of their own and only record themselves.
}

void ThrowIfInterrupted() {
    const int signalNumber = requested.load();
    if (signalNumber != 0) {
        throw Interrupted(signalNumber);
    }
}

} // namespace morvane
