/*
 * Reads byte ranges of a regular file through one descriptor, held from construction to
 * destruction; each read names its own offset, so no file position is shared between calls.
 */
#include "platform/file_at_random.h"

#include "platform/file_errors.h"
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

struct FileAtRandom::Handle {
    explicit Handle(int descriptor) : fd(descriptor) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ::close(fd); }
    const int fd;
};

FileAtRandom::FileAtRandom(const std::string& path) : path_(path) {
    // Without O_NONBLOCK, a pipe with no writer would hold the open before the check for a regular
    // file could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
    }
    // Owned before the checks, so that a throw from either still closes the descriptor.
    handle_ = std::make_unique<Handle>(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileOpenError(FullPathOf(path), kNotARegularFile);
    }
    size_ = static_cast<std::uint64_t>(info.st_size);
}

FileAtRandom::~FileAtRandom() = default;

std::string FileAtRandom::Read(std::uint64_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    // One call may give less than asked: for 10 bytes, after a first 6, the next asks for 4 at
    // offset + 6.
    while (got < length) {
        const ssize_t read = ::pread(handle_->fd, bytes.data() + got, length - got,
                                     static_cast<off_t>(offset + got));
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            throw FileOpenError(FullPathOf(path_), SystemErrorText(errno));
        }
        // The file ends here: a range running past it comes back shorter, or empty, without an
        // error.
        if (read == 0) {
            break;
        }
        got += static_cast<std::size_t>(read);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace morvane
