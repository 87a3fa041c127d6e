#include "platform/write_behind.h"

#include "platform/interruption.h"

#include <optional>
#include <utility>

namespace morvane {
namespace {

// A buffer is handed over once it holds this many bytes; this many exist at most. Large
// enough that the threads seldom have to wake each other, small enough to stay in the
// processor's cache.
constexpr std::size_t kBufferSize = std::size_t{256} << 10;
constexpr std::size_t kBuffers = 3;

} // namespace

WriteBehind::WriteBehind(std::function<void(std::string_view)> write)
    : write_(std::move(write)), writer_([this] { Run(); }) {
    filling_.reserve(kBufferSize);
}

WriteBehind::~WriteBehind() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WriteBehind::Add(std::string_view bytes) {
    filling_.append(bytes);
    if (filling_.size() < kBufferSize) {
        return;
    }
    std::unique_lock lock(mutex_);
    HandOver();
    // Another buffer to fill: a free one, or a new one while there are fewer than allowed.
    if (free_.empty() && full_.size() + (writing_ ? 1 : 0) >= kBuffers) {
        changed_.wait(lock, [this] { return failure_ || !free_.empty(); });
        RethrowFailure();
    }
    if (free_.empty()) {
        filling_ = std::string();
        filling_.reserve(kBufferSize);
    } else {
        filling_ = std::move(free_.back());
        free_.pop_back();
        filling_.clear();
    }
}

void WriteBehind::Finish() {
    std::unique_lock lock(mutex_);
    if (!filling_.empty()) {
        HandOver();
    }
    changed_.wait(lock, [this] { return failure_ || (full_.empty() && !writing_); });
    RethrowFailure();
}

void WriteBehind::HandOver() {
    RethrowFailure();
    const bool writerWaits = full_.empty() && !writing_;
    full_.push_back(std::move(filling_));
    if (writerWaits) {
        changed_.notify_all();
    }
}

void WriteBehind::RethrowFailure() {
    if (failure_) {
        std::rethrow_exception(failure_);
    }
}

void WriteBehind::Run() {
    LeaveInterruptionsToOtherThreads();
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !full_.empty(); });
        if (stopping_) {
            return;
        }
        std::string bytes = std::move(full_.front());
        full_.erase(full_.begin());
        writing_ = true;
        lock.unlock();
        try {
            write_(bytes);
        } catch (...) {
            lock.lock();
            writing_ = false;
            failure_ = std::current_exception();
            changed_.notify_all();
            return;
        }
        lock.lock();
        writing_ = false;
        free_.push_back(std::move(bytes));
        // The caller waits for a free buffer, or for the last write.
        changed_.notify_all();
    }
}

void WriteContent(const FileContent& content, const std::function<void(std::string_view)>& write) {
    std::optional<WriteBehind> behind;
    bool first = true;
    content([&](std::string_view piece) {
        if (first) {
            first = false;
            write(piece);
            return;
        }
        if (!behind) {
            behind.emplace(write);
        }
        behind->Add(piece);
    });
    if (behind) {
        behind->Finish();
    }
}

} // namespace morvane
