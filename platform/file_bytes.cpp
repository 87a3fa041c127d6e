#include "platform/file_bytes.h"

#include <cstring>
#include <utility>

namespace morvane {

FileBytes::FileBytes(const char* data, std::size_t size, Release release)
    : data_(data), size_(size), capacity_(size), release_(release) {}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : owned_(std::move(other.owned_)), data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)), capacity_(std::exchange(other.capacity_, 0)),
      release_(std::exchange(other.release_, nullptr)) {}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept {
    if (this != &other) {
        FileBytes gone(std::move(*this));
        owned_ = std::move(other.owned_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        release_ = std::exchange(other.release_, nullptr);
    }
    return *this;
}

FileBytes::~FileBytes() {
    if (release_ != nullptr) {
        release_(data_, size_);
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
