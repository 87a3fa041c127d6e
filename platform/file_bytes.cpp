#include "platform/file_bytes.h"

#include "platform/interruption.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace morvane {

FileBytes::FileBytes(const char* data, std::size_t size, Release release)
    : data_(data), size_(size), capacity_(size), release_(release) {}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : owned_(std::move(other.owned_)), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      release_(std::exchange(other.release_, nullptr)), warming_(std::move(other.warming_)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        FileBytes gone(std::move(*this));
        owned_ = std::move(other.owned_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        release_ = std::exchange(other.release_, nullptr);
        warming_ = std::move(other.warming_);
    }
    return *this;
}

FileBytes::~FileBytes() {
    StopWarming();
    if (release_ != nullptr) {
        release_(data_, size_);
    }
}

void FileBytes::WarmPagesAhead() {
    StopWarming();
    warming_ = std::jthread([data = data_, size = size_](std::stop_token stop) {
        LeaveInterruptionsToOtherThreads();
        // Pages are at least this large everywhere this program runs.
        constexpr std::size_t kPage = 4096;
        // Asked whether to stop every this many pages.
        constexpr std::size_t kPagesAStep = 64;
        const auto* const bytes = static_cast<const volatile char*>(data);
        for (std::size_t at = 0; at < size && !stop.stop_requested();) {
            const std::size_t end = std::min(size, at + kPage * kPagesAStep);
            for (; at < end; at += kPage) {
                static_cast<void>(bytes[at]);
            }
        }
    });
}

void FileBytes::StopWarming() {
    if (warming_.joinable()) {
        warming_.request_stop();
        warming_.join();
    }
}

void FileBytes::Grow(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity = size_ + (room > size_ ? room : size_);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) {
        std::memcpy(grown.get(), data_, size_);
    }
    owned_ = std::move(grown);
    data_ = owned_.get();
    capacity_ = capacity;
}

} // namespace morvane
