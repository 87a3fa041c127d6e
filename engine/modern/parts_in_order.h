#pragma once

#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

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

// Works through parts 0 to `count` - 1 of a job on two threads, each taking the next part that
// neither has taken, and finishes them in order on the calling thread. The calling thread does
// the next part in order itself, when it is not taken, with `doInOrder(part)`; a part taken
// before its turn, by either thread, is made with `doAhead(part)`, which returns what it made,
// and finished in its turn with `finish(made)`. No part is taken more than `kMostAhead` parts
// ahead of the next in order, so that what waits its turn stays small. Each thread takes what
// it can, so a thread slowed by the machine holds the other up little.
//
// An exception of either thread ends the work and reaches the caller, once the second thread
// has stopped.
template <typename Made, typename DoInOrder, typename DoAhead, typename Finish>
void DoPartsInOrder(std::size_t count, DoInOrder doInOrder, DoAhead doAhead, Finish finish) {
    if (count < 2) {
        for (std::size_t part = 0; part < count; ++part) {
            doInOrder(part);
        }
        return;
    }
    constexpr std::size_t kMostAhead = 3;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::optional<Made>> made(count);
    std::size_t nextUntaken = 0;
    std::size_t nextInOrder = 0;
    bool apartOver = false;
    bool stopped = false;
    const auto mayTakeAhead = [&] {
        return nextUntaken < count && nextUntaken < nextInOrder + kMostAhead;
    };

    // Destroyed last among these: waits for the second thread.
    std::future<void> apart = std::async(std::launch::async, [&] {
        const FlagOnExit overOnExit(mutex, changed, apartOver);
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stopped || nextUntaken == count || mayTakeAhead(); });
            if (stopped || nextUntaken == count) {
                return;
            }
            const std::size_t part = nextUntaken++;
            lock.unlock();
            Made madeHere = doAhead(part);
            lock.lock();
            made[part] = std::move(madeHere);
            changed.notify_all();
        }
    });
    // Stops the second thread when the calling one leaves, should it leave by an exception.
    const FlagOnExit stopOnExit(mutex, changed, stopped);

    std::unique_lock lock(mutex);
    while (nextInOrder < count) {
        const std::size_t part = nextInOrder;
        if (made[part]) {
            Made finished = std::move(*made[part]);
            made[part].reset();
            lock.unlock();
            finish(std::move(finished));
        } else if (nextUntaken == part) {
            ++nextUntaken;
            lock.unlock();
            doInOrder(part);
        } else if (mayTakeAhead()) {
            const std::size_t ahead = nextUntaken++;
            lock.unlock();
            Made madeHere = doAhead(ahead);
            lock.lock();
            made[ahead] = std::move(madeHere);
            continue;
        } else {
            // The second thread has the part in hand.
            changed.wait(lock, [&] { return made[part].has_value() || apartOver; });
            if (!made[part]) {
                // The second thread failed: its exception goes on.
                lock.unlock();
                apart.get();
                return;
            }
            continue;
        }
        lock.lock();
        ++nextInOrder;
        changed.notify_all();
    }
    lock.unlock();
    apart.get();
}

} // namespace morvane
