#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace morvane {

// A regular file opened for reading at chosen places (the end of an archive, its directory)
// without reading what lies between.
class FileAtRandom {
public:
    // Throws FileOpenError naming the file when it cannot be opened or is no regular file.
    explicit FileAtRandom(const std::string& path);
    FileAtRandom(const FileAtRandom&) = delete;
    FileAtRandom& operator=(const FileAtRandom&) = delete;
    ~FileAtRandom();

    // The file's size when it was opened.
    std::uint64_t Size() const { return size_; }
    // Up to `length` bytes from `offset`: fewer where the file ends. Throws FileOpenError.
    std::string Read(std::uint64_t offset, std::size_t length) const;

private:
    struct Handle;
    std::string path_;
    std::unique_ptr<Handle> handle_;
    std::uint64_t size_ = 0;
};

} // namespace morvane
