#include "platform/file_bytes.h"

#include <cstring>

namespace morvane {

void FileBytes::Grow(std::size_t room) {
    if (Room() >= room) {
        return;
    }
    const std::size_t capacity = size_ + (room > size_ ? room : size_);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) {
        std::memcpy(grown.get(), owned_.get(), size_);
    }
    owned_ = std::move(grown);
    capacity_ = capacity;
}

} // namespace morvane
