#include "platform/interruption.h"

#include <csignal>

namespace morvane {
namespace {

// The one piece of state a signal handler may set: the signal that came, 0 before one does.
volatile std::sig_atomic_t requested = 0;

extern "C" void Record(int signalNumber) {
    requested = signalNumber;
}

} // namespace

void CatchInterruptions() {
    struct sigaction action {};
    action.sa_handler = Record;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking read or write returns at once, and the loop around it looks
    // at the request. SA_RESETHAND: a second request finds the default action again.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void ThrowIfInterrupted() {
    if (requested != 0) {
        throw Interrupted(requested);
    }
}

} // namespace morvane
