#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <thread>

namespace morvane {

// The bytes of a file in memory: read into memory of their own, which is not cleared before
// the read fills it, or a read-only mapping of the file itself (large files, where filling
// fresh memory would cost many times the conversion).
class FileBytes {
public:
    // Gives back the memory of a mapping.
    using Release = void (*)(const char* data, std::size_t size);

    FileBytes() = default;
    // Bytes held elsewhere, given back by `release` when this goes.
    FileBytes(const char* data, std::size_t size, Release release);
    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view View() const { return {data_, size_}; }

    // For a mapping: has a second thread read one byte of each page, ahead of the reader, so
    // that the reader seldom waits for a page's first reading (on some virtual machines the
    // first touch of each mapped page costs microseconds, even when the system already holds
    // it). It stops when the bytes go.
    void WarmPagesAhead();

    // Reading into memory of their own: room for at least `room` more bytes after those read
    // so far, kept by `Grow`; where the next bytes go, and how many of them arrived.
    std::size_t Room() const { return capacity_ - size_; }
    void Grow(std::size_t room);
    char* End() { return owned_.get() + size_; }
    void Added(std::size_t count) { size_ += count; }

private:
    std::unique_ptr<char[]> owned_;
    const char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    Release release_ = nullptr;
    std::jthread warming_;

    // Stops the warming thread and waits for it: before a mapping is given back.
    void StopWarming();
};

} // namespace morvane
