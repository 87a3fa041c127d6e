/*
 * Reads stretches of a disk file from given offsets through one handle, opened by the constructor
 * and kept until destruction. Each read carries its own position, so calls to Read need no order
 * among them. A stretch that runs past the end comes back shorter, while other failures throw
 * FileOpenError.
 */
#include "platform/file_at_random.h"

#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/win32/long_path.h"

#include <windows.h>

namespace morvane {

struct FileAtRandom::Handle {
    explicit Handle(HANDLE file) : handle(file) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { CloseHandle(handle); }
    const HANDLE handle;
};

namespace {

std::string LastErrorText() {
    return SystemErrorText(static_cast<int>(GetLastError()));
}

} // namespace

FileAtRandom::FileAtRandom(const std::string& path) : path_(path) {
    const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw FileOpenError(FullPathOf(path), LastErrorText());
    }
    // Owned before the checks below, so that a throw from them still closes the file.
    handle_ = std::make_unique<Handle>(file);
    if (GetFileType(file) != FILE_TYPE_DISK) {
        throw FileOpenError(FullPathOf(path), kNotARegularFile);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        throw FileOpenError(FullPathOf(path), LastErrorText());
    }
    size_ = static_cast<std::uint64_t>(size.QuadPart);
}

FileAtRandom::~FileAtRandom() = default;

std::string FileAtRandom::Read(std::uint64_t offset, std::size_t length) const {
    std::string bytes(length, '\0');
    std::size_t got = 0;
    while (got < length) {
        OVERLAPPED place{};
        const std::uint64_t at = offset + got;
        // The offset is split into 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
        place.Offset = static_cast<DWORD>(at);
        place.OffsetHigh = static_cast<DWORD>(at >> 32);
        const std::size_t left = length - got;
        // ReadFile counts in 32 bits, so a longer stretch is read in pieces of at most 1 GiB.
        const DWORD chunk = left > 0x40000000 ? 0x40000000 : static_cast<DWORD>(left);
        DWORD read = 0;
        if (!ReadFile(handle_->handle, bytes.data() + got, chunk, &read, &place)) {
            // With a position given, a read starting at the end fails with this error instead of
            // succeeding with zero bytes.
            if (GetLastError() == ERROR_HANDLE_EOF) {
                break;
            }
            throw FileOpenError(FullPathOf(path_), LastErrorText());
        }
        if (read == 0) {
            break;
        }
        got += read;
    }
    bytes.resize(got);
    return bytes;
}

} // namespace morvane
