#include "platform/file_bytes.h"

#include <cstring>

namespace morvane {

void FileBytes::Grow(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity = size_ + (room > size_ ? room : size_);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) {
        std::memcpy(data.get(), data_.get(), size_);
    }
    data_ = std::move(data);
    capacity_ = capacity;
}

} // namespace morvane
