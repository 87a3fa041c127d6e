#pragma once

#include "platform/interruption.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace morvane::cli {

// Works out `produce(0)`, `produce(1)`, ... on a thread of its own, in order, while the caller
// takes the results in the same order with `Take`: the next items are ready by the time they
// are wanted. It runs at most `ahead` items, or `budget` bytes as `size` counts them, in front
// of the caller (always at least one), so that memory stays bounded. `produce` must not throw
// and must share nothing with the caller. Items the caller is done with come back with
// `GiveBack`, so that the thread that made their memory also frees it (the allocator works
// best so). Going away stops the work after the item in hand.
//
// Either side that has to wait sleeps until the other is a few items further on, not one:
// waking a thread costs a system call and a switch of the processor, which for small items
// can cost as much as making one.
template <typename Item> class WorkAhead {
public:
    WorkAhead(std::size_t count, std::function<Item(std::size_t)> produce,
              std::function<std::size_t(const Item&)> size, std::size_t ahead, std::size_t budget)
        : count_(count), produce_(std::move(produce)), size_(std::move(size)), ahead_(ahead),
          budget_(budget), worker_([this] { Run(); }) {}
    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;
    ~WorkAhead() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        roomMade_.notify_one();
        worker_.join();
    }

    // The next item, once it is ready. Called once for each of the `count` items at most.
    Item Take() {
        std::unique_lock lock(mutex_);
        if (ready_.empty()) {
            takerWaiting_ = true;
            itemsReady_.wait(lock, [this] { return EnoughForTaker(); });
            takerWaiting_ = false;
        }
        auto [item, bytes] = std::move(ready_.front());
        ready_.pop_front();
        readyBytes_ -= bytes;
        const bool wakeWorker = workerWaiting_ && RoomEnoughForWorker();
        lock.unlock();
        if (wakeWorker) {
            roomMade_.notify_one();
        }
        return std::move(item);
    }

    // An item taken and done with; it goes away on the working thread when it next has the
    // lock.
    void GiveBack(Item item) {
        const std::lock_guard lock(mutex_);
        done_.push_back(std::move(item));
    }

private:
    // The caller waits for this many items at most before it is woken.
    static constexpr std::size_t kWakeAfter = 4;

    bool HasRoom() const {
        return ready_.empty() || (ready_.size() < ahead_ && readyBytes_ < budget_);
    }

    // A waiting worker goes on once half its room is free.
    bool RoomEnoughForWorker() const {
        return stopping_ || ready_.empty() ||
               (ready_.size() <= ahead_ / 2 && readyBytes_ <= budget_ / 2);
    }

    // A waiting caller goes on once a few items are ready, or every item left is, or the
    // worker has made all it may.
    bool EnoughForTaker() const {
        return !ready_.empty() &&
               (ready_.size() >= kWakeAfter || produced_ == count_ || !HasRoom());
    }

    void Run() {
        LeaveInterruptionsToOtherThreads();
        for (std::size_t index = 0; index < count_; ++index) {
            std::deque<Item> done;
            {
                std::unique_lock lock(mutex_);
                if (!stopping_ && !HasRoom()) {
                    workerWaiting_ = true;
                    roomMade_.wait(lock, [this] { return RoomEnoughForWorker(); });
                    workerWaiting_ = false;
                }
                if (stopping_) {
                    return;
                }
                done.swap(done_);
            }
            done.clear();
            Item item = produce_(index);
            const std::size_t bytes = size_(item);
            bool wakeTaker = false;
            {
                const std::lock_guard lock(mutex_);
                ready_.emplace_back(std::move(item), bytes);
                readyBytes_ += bytes;
                ++produced_;
                wakeTaker = takerWaiting_ && EnoughForTaker();
            }
            if (wakeTaker) {
                itemsReady_.notify_one();
            }
        }
    }

    const std::size_t count_;
    const std::function<Item(std::size_t)> produce_;
    const std::function<std::size_t(const Item&)> size_;
    const std::size_t ahead_;
    const std::size_t budget_;
    std::mutex mutex_;
    std::condition_variable itemsReady_;
    std::condition_variable roomMade_;
    std::deque<std::pair<Item, std::size_t>> ready_;
    std::deque<Item> done_;
    std::size_t readyBytes_ = 0;
    std::size_t produced_ = 0;
    bool takerWaiting_ = false;
    bool workerWaiting_ = false;
    bool stopping_ = false;
    // Started last, once everything it uses exists.
    std::thread worker_;
};

} // namespace morvane::cli
