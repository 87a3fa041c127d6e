#pragma once

#include "platform/interruption.h"
#include "platform/threads.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace morvane {

// The program's one way of working on other threads: items go in, each is worked on by one of
// the pipeline's threads, and the results come out in the order the items went in. At most
// `capacity` items are in at once (pushed and not yet taken), and, where results are weighed
// (by their bytes, say), the results done and not taken weigh less than `weightCapacity`
// before another item goes in, so that what waits stays bounded; the caller makes room by
// taking. An exception thrown by the work on an item is
// carried with that item and thrown by `Take` in its turn.
//
// With one thread, the items are also worked on in order, one after the other: that is how
// work that must keep its order (reading one archive, writing one file) is done behind the
// caller's back. With none (asked for, or where a program cannot start threads: a page's
// WebAssembly), each item is worked on by `Take`, on the caller's thread: the same results, in
// the same order, without the work ahead.
//
// A thread that has to wait sleeps until the other side is a few items further on, not one:
// waking a thread costs a system call and a switch of the processor, which for small items can
// cost as much as the work on one.
//
// Going away stops the work after the items in hand; items not begun are dropped. All calls
// are made from one thread (the caller's).
template <typename In, typename Out> class OrderedPipeline {
public:
    // `threads`: how many to start; none where the program cannot start threads.
    OrderedPipeline(std::size_t threads, std::size_t capacity, std::function<Out(In)> work,
                    std::function<std::size_t(const Out&)> weigh = {},
                    std::size_t weightCapacity = 0)
        : work_(std::move(work)), weigh_(std::move(weigh)), capacity_(capacity < 1 ? 1 : capacity),
          weightCapacity_(weightCapacity),
          wakeAfter_(std::clamp<std::size_t>(capacity_ / 2, 1, 4)) {
        threads_.reserve(kThreadsCanStart ? threads : 0);
        while (threads_.size() < threads_.capacity()) {
            threads_.emplace_back([this] { Work(); });
        }
    }
    OrderedPipeline(const OrderedPipeline&) = delete;
    OrderedPipeline& operator=(const OrderedPipeline&) = delete;
    ~OrderedPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        itemAdded_.notify_all();
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }

    // Whether the items in are as many, or their results weigh as much, as allowed: one must
    // be taken before another is pushed.
    bool Full() const {
        const std::lock_guard lock(mutex_);
        return slots_.size() >= capacity_ || (weigh_ && doneWeight_ >= weightCapacity_);
    }
    // Whether no item is in.
    bool Empty() const {
        const std::lock_guard lock(mutex_);
        return slots_.empty();
    }

    // Adds an item; only when the pipeline is not full.
    void Push(In item) {
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            slots_.push_back(Slot{std::move(item), std::nullopt, nullptr, 0, false});
            wake = idleThreads_ > 0 && Unbegun() >= wakeAfter_;
        }
        if (wake) {
            itemAdded_.notify_one();
        }
    }

    // The result of the oldest item in, once it is done; throws what its work threw. Only when
    // the pipeline is not empty.
    Out Take() {
        if (threads_.empty()) {
            return TakeWorkedHere();
        }
        std::unique_lock lock(mutex_);
        if (!slots_.front().done) {
            takerWaiting_ = true;
            // Sleeping threads wait for a few items; the taker needs them now.
            if (Unbegun() > 0 && idleThreads_ > 0) {
                itemAdded_.notify_all();
            }
            itemDone_.wait(lock, [this] { return slots_.front().done; });
            takerWaiting_ = false;
        }
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        ++taken_;
        --done_;
        doneWeight_ -= slot.weight;
        lock.unlock();
        if (slot.failure) {
            std::rethrow_exception(slot.failure);
        }
        return std::move(*slot.result);
    }

private:
    struct Slot {
        std::optional<In> item;
        std::optional<Out> result;
        std::exception_ptr failure;
        std::size_t weight;
        bool done;
    };

    // Without threads: the oldest item, worked on now.
    Out TakeWorkedHere() {
        Slot slot = std::move(slots_.front());
        slots_.pop_front();
        ++taken_;
        ++begun_;
        return work_(std::move(*slot.item));
    }

    // The items pushed and not begun.
    std::size_t Unbegun() const { return taken_ + slots_.size() - begun_; }

    void Work() {
        LeaveInterruptionsToOtherThreads();
        std::unique_lock lock(mutex_);
        for (;;) {
            // A thread that found nothing to do sleeps until a few items wait, or the taker
            // waits for one.
            if (!stopping_ && Unbegun() == 0) {
                ++idleThreads_;
                itemAdded_.wait(lock, [this] {
                    return stopping_ || Unbegun() >= wakeAfter_ || (takerWaiting_ && Unbegun() > 0);
                });
                --idleThreads_;
            }
            if (stopping_) {
                return;
            }
            ++inWork_;
            // Items are numbered from the first ever pushed; the slot of item `number` stays in
            // place until it is done and taken.
            const std::size_t number = begun_++;
            In item = std::move(*slots_[number - taken_].item);
            lock.unlock();
            std::optional<Out> result;
            std::exception_ptr failure;
            std::size_t weight = 0;
            try {
                result.emplace(work_(std::move(item)));
                weight = weigh_ ? weigh_(*result) : 0;
            } catch (...) {
                failure = std::current_exception();
            }
            lock.lock();
            Slot& slot = slots_[number - taken_];
            slot.item.reset();
            slot.result = std::move(result);
            slot.failure = failure;
            slot.weight = weight;
            slot.done = true;
            doneWeight_ += weight;
            ++done_;
            --inWork_;
            // The taker is woken once a few items are done, or all those begun are.
            if (takerWaiting_ && slots_.front().done && (done_ >= wakeAfter_ || inWork_ == 0)) {
                itemDone_.notify_one();
            }
        }
    }

    const std::function<Out(In)> work_;
    const std::function<std::size_t(const Out&)> weigh_;
    const std::size_t capacity_;
    const std::size_t weightCapacity_;
    // A sleeping side is woken once this many items wait for it.
    const std::size_t wakeAfter_;
    mutable std::mutex mutex_;
    std::condition_variable itemAdded_;
    std::condition_variable itemDone_;
    // The items in, oldest first: the first is item number `taken_`.
    std::deque<Slot> slots_;
    std::size_t taken_ = 0;
    std::size_t begun_ = 0;
    std::size_t doneWeight_ = 0;
    // The items done and not taken; begun and not done; the threads asleep.
    std::size_t done_ = 0;
    std::size_t inWork_ = 0;
    std::size_t idleThreads_ = 0;
    bool takerWaiting_ = false;
    bool stopping_ = false;
    // Started last, once everything they use exists.
    std::vector<std::thread> threads_;
};

} // namespace morvane
