#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace morvane {

// The bytes of a file read into memory of their own. The memory is not cleared before the
// read fills it: for a file of tens of megabytes, clearing it first costs more than the read.
class FileBytes {
public:
    FileBytes() = default;

    std::string_view View() const { return {data_.get(), size_}; }

    // Room for at least `room` more bytes after those read so far; `Grow` keeps them.
    std::size_t Room() const { return capacity_ - size_; }
    void Grow(std::size_t room);
    // Where the next bytes go, and how many of them arrived.
    char* End() { return data_.get() + size_; }
    void Added(std::size_t count) { size_ += count; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace morvane
