#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace morvane {

// The bytes of a file, read into memory of their own, which is not cleared before the read
// fills it. (Never a mapping of the file: a file cut short while it was mapped would end the
// program on its next read; read, it stays as it was when read.)
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(FileBytes&& other) noexcept = default;
    FileBytes& operator=(FileBytes&& other) noexcept = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() = default;

    std::string_view View() const { return {owned_.get(), size_}; }

    // Reading: room for at least `room` more bytes after those read so far, kept by `Grow`;
    // where the next bytes go, and how many of them arrived.
    std::size_t Room() const { return capacity_ - size_; }
    void Grow(std::size_t room);
    char* End() { return owned_.get() + size_; }
    void Added(std::size_t count) { size_ += count; }

private:
    struct Free {
        void operator()(char* bytes) const;
    };
    std::unique_ptr<char, Free> owned_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace morvane
