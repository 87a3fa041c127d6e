#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <future>
#include <mutex>

namespace morvane {

// Sets a flag under its lock when it goes out of scope, and says so to those waiting, however
// the scope is left.
class FlagOnExit {
public:
    FlagOnExit(std::mutex& mutex, std::condition_variable& changed, bool& flag)
        : mutex_(mutex), changed_(changed), flag_(flag) {}
    FlagOnExit(const FlagOnExit&) = delete;
    FlagOnExit& operator=(const FlagOnExit&) = delete;
    ~FlagOnExit() {
        const std::lock_guard lock(mutex_);
        flag_ = true;
        changed_.notify_all();
    }

private:
    std::mutex& mutex_;
    std::condition_variable& changed_;
    bool& flag_;
};

// Works through parts 0 to `count` - 1 of a job on two threads, in turn: the calling thread
// does the even parts itself with `doHere(part)`; a second thread does the odd ones with
// `doApart(part)`, which returns what it made, and the calling thread takes that with
// `takeApart(made)` in its turn. So the parts are finished in order on the calling thread, while
// the second thread is at most two parts ahead.
//
// An exception of either thread ends the work and reaches the caller, once the second thread
// has stopped.
template <typename Made, typename DoHere, typename DoApart, typename TakeApart>
void DoInAlternateParts(std::size_t count, DoHere doHere, DoApart doApart, TakeApart takeApart) {
    if (count < 2) {
        for (std::size_t part = 0; part < count; ++part) {
            doHere(part);
        }
        return;
    }
    constexpr std::size_t kMostWaiting = 2;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Made> waiting;
    bool apartOver = false;
    bool stopped = false;

    // Destroyed last among these: waits for the second thread.
    std::future<void> apart = std::async(std::launch::async, [&] {
        const FlagOnExit overOnExit(mutex, changed, apartOver);
        for (std::size_t part = 1; part < count; part += 2) {
            Made made = doApart(part);
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return waiting.size() < kMostWaiting || stopped; });
            if (stopped) {
                return;
            }
            waiting.push_back(std::move(made));
            changed.notify_all();
        }
    });
    // Stops the second thread when the calling one leaves, should it leave by an exception.
    const FlagOnExit stopOnExit(mutex, changed, stopped);

    for (std::size_t part = 0; part < count; ++part) {
        if (part % 2 == 0) {
            doHere(part);
            continue;
        }
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return !waiting.empty() || apartOver; });
        if (waiting.empty()) {
            // The second thread failed: its exception goes on.
            lock.unlock();
            apart.get();
            return;
        }
        Made made = std::move(waiting.front());
        waiting.pop_front();
        changed.notify_all();
        lock.unlock();
        takeApart(std::move(made));
    }
    apart.get();
}

} // namespace morvane
