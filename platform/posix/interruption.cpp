#include "platform/interruption.h"

#include <atomic>
#include <csignal>
#include <pthread.h>

namespace morvane {
namespace {

// The one piece of state a signal handler may set: the signal that came, 0 before one does.
// Lock-free, so the handler may set it and any thread read it.
std::atomic<int> requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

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
    if (const int signalNumber = requested.load(); signalNumber != 0) {
        throw Interrupted(signalNumber);
    }
}

void LeaveInterruptionsToOtherThreads() {
    sigset_t requests;
    sigemptyset(&requests);
    sigaddset(&requests, SIGINT);
    sigaddset(&requests, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &requests, nullptr);
}

} // namespace morvane
