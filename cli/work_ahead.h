#pragma once

#include "platform/interruption.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace morvane::cli {

// Works out `produce(0)`, `produce(1)`, ... ahead of the caller, who takes the results in the
// same order with `Take`: the next items are ready by the time they are wanted. A thread of its
// own begins them in order; a caller who finds the next item not ready yet, rather than wait,
// makes the next one nobody has begun itself, where `callerMayMake` allows it (that item's
// making shares nothing with the thread's). At most `ahead` items, or `budget` bytes as `size`
// counts them, are begun in front of the caller (always at least one), so that memory stays
// bounded. `produce` must not throw, and shares nothing with the caller but what the items the
// caller may make allow. Items the caller is done with come back with `GiveBack`, so that the
// thread that made their memory also frees it (the allocator works best so). Going away stops
// the work after the item in hand.
//
// Either side that has to wait sleeps until the other is a few items further on, not one:
// waking a thread costs a system call and a switch of the processor, which for small items
// can cost as much as making one.
template <typename Item> class WorkAhead {
public:
    WorkAhead(std::size_t count, std::function<Item(std::size_t)> produce,
              std::function<std::size_t(const Item&)> size, std::size_t ahead, std::size_t budget,
              std::function<bool(std::size_t)> callerMayMake)
        : count_(count), produce_(std::move(produce)), size_(std::move(size)), ahead_(ahead),
          budget_(budget), callerMayMake_(std::move(callerMayMake)), worker_([this] { Run(); }) {}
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
        while (slots_.empty() || !slots_.front().item) {
            if (CallerMayBegin()) {
                MakeHere(lock);
                continue;
            }
            takerWaiting_ = true;
            itemsReady_.wait(lock, [this] { return EnoughForTaker(); });
            takerWaiting_ = false;
        }
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        ++taken_;
        --made_;
        madeBytes_ -= slot.bytes;
        lastMadeHere_ = slot.madeHere;
        const bool wakeWorker = workerWaiting_ && RoomEnoughForWorker();
        lock.unlock();
        if (wakeWorker) {
            roomMade_.notify_one();
        }
        return std::move(*slot.item);
    }

    // The item last taken, done with. One the working thread made goes away on that thread when
    // it next has the lock; one the caller made, here.
    void GiveBack(Item item) {
        if (lastMadeHere_) {
            return;
        }
        const std::lock_guard lock(mutex_);
        done_.push_back(std::move(item));
    }

private:
    // An item begun, and once made, the item, its size, and whether the caller made it.
    struct Slot {
        std::optional<Item> item;
        std::size_t bytes = 0;
        bool madeHere = false;
    };

    // The caller waits for this many items at most before it is woken.
    static constexpr std::size_t kWakeAfter = 4;

    bool HasRoom() const {
        return slots_.empty() || (slots_.size() < ahead_ && madeBytes_ < budget_);
    }

    // A waiting worker goes on once half its room is free.
    bool RoomEnoughForWorker() const {
        return stopping_ || slots_.empty() ||
               (slots_.size() <= ahead_ / 2 && madeBytes_ <= budget_ / 2);
    }

    // Whether the caller may begin the next item itself.
    bool CallerMayBegin() const { return begun_ < count_ && HasRoom() && callerMayMake_(begun_); }

    // A waiting caller goes on once a few items are ready, or every item left is, or no more
    // may be begun.
    bool EnoughForTaker() const {
        return !slots_.empty() && slots_.front().item &&
               (made_ >= kWakeAfter || (begun_ == count_ && made_ == slots_.size()) || !HasRoom());
    }

    // The caller makes the next item itself, the lock left meanwhile.
    void MakeHere(std::unique_lock<std::mutex>& lock) {
        const std::size_t index = begun_++;
        slots_.emplace_back();
        lock.unlock();
        Item item = produce_(index);
        const std::size_t bytes = size_(item);
        lock.lock();
        Made(index, std::move(item), bytes, true);
    }

    // Item `index` is made; called with the lock held. Only the caller takes items, so its
    // slot is still in place.
    void Made(std::size_t index, Item item, std::size_t bytes, bool here) {
        Slot& slot = slots_[index - taken_];
        slot.item.emplace(std::move(item));
        slot.bytes = bytes;
        slot.madeHere = here;
        ++made_;
        madeBytes_ += bytes;
    }

    void Run() {
        LeaveInterruptionsToOtherThreads();
        for (;;) {
            std::deque<Item> done;
            std::size_t index = 0;
            {
                std::unique_lock lock(mutex_);
                if (!stopping_ && begun_ < count_ && !HasRoom()) {
                    workerWaiting_ = true;
                    roomMade_.wait(lock, [this] { return RoomEnoughForWorker(); });
                    workerWaiting_ = false;
                }
                if (stopping_ || begun_ == count_) {
                    return;
                }
                index = begun_++;
                slots_.emplace_back();
                done.swap(done_);
            }
            done.clear();
            Item item = produce_(index);
            const std::size_t bytes = size_(item);
            bool wakeTaker = false;
            {
                const std::lock_guard lock(mutex_);
                Made(index, std::move(item), bytes, false);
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
    const std::function<bool(std::size_t)> callerMayMake_;
    std::mutex mutex_;
    std::condition_variable itemsReady_;
    std::condition_variable roomMade_;
    // The items begun and not taken, in order: the first is item `taken_`.
    std::deque<Slot> slots_;
    std::deque<Item> done_;
    std::size_t taken_ = 0;
    std::size_t begun_ = 0;
    // The items made and not taken, and their bytes.
    std::size_t made_ = 0;
    std::size_t madeBytes_ = 0;
    // Whether the caller made the item it took last.
    bool lastMadeHere_ = false;
    bool takerWaiting_ = false;
    bool workerWaiting_ = false;
    bool stopping_ = false;
    // Started last, once everything it uses exists.
    std::thread worker_;
};

} // namespace morvane::cli
