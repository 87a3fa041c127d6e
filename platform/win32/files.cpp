#include "platform/files.h"

#include "platform/file_errors.h"
#include "platform/interruption.h"

#include <string>
#include <vector>
#include <windows.h>

namespace morvane {
namespace {

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

// The folder part of a path in the ANSI code page, never cut inside a two-byte character.
std::string FolderOf(const std::string& path) {
    const UINT codePage = GetACP();
    std::size_t end = std::string::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char byte = path[i];
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte)) && i + 1 < path.size()) {
            ++i;
        } else if (byte == '\\' || byte == '/' || byte == ':') {
            end = byte == ':' ? i + 1 : i;
        }
    }
    if (end == std::string::npos) {
        return ".";
    }
    return end == 0 ? path.substr(0, 1) : path.substr(0, end);
}

// Writes every byte, a chunk at a time, so that a request to stop is seen within one chunk.
void WriteAll(HANDLE file, std::string_view bytes, const std::string& path) {
    constexpr DWORD kChunk = DWORD{1} << 20;
    while (!bytes.empty()) {
        ThrowIfInterrupted();
        const DWORD chunk = bytes.size() > kChunk ? kChunk : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            const DWORD error = GetLastError();
            throw StreamWriteError(FullPathOf(path),
                                   SystemErrorText(static_cast<int>(
                                       error != ERROR_SUCCESS ? error : ERROR_DISK_FULL)));
        }
        bytes.remove_prefix(written);
    }
}

std::optional<FileIdentity> IdentityOf(const std::string& path, DWORD flags) {
    Handle file(CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &information)) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) |
                            information.nFileIndexLow};
}

} // namespace

std::string SystemErrorText(int code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string message = length > 0 ? std::string(text, length) : std::string();
    LocalFree(text);
    return message;
}

std::string FullPathOf(const std::string& path) {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameA(path.c_str(), static_cast<DWORD>(buffer.size()),
                                              buffer.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < buffer.size()) {
            return std::string(buffer.data(), length);
        }
        buffer.resize(length + 1);
    }
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileBytes ReadWholeFile(const std::string& path) {
    // Readers may share the file; writers may not while it is read.
    Handle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(static_cast<int>(GetLastError())));
    }
    // Devices and pipes opened by name could wait or run forever; only disk files are read.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        throw FileOpenError(FullPathOf(path), kNotARegularFile);
    }
    LARGE_INTEGER size{};
    FileBytes bytes;
    bytes.Grow(GetFileSizeEx(file.get(), &size) && size.QuadPart > 0
                   ? static_cast<std::size_t>(size.QuadPart) + 1
                   : 65536);
    for (;;) {
        if (bytes.Room() == 0) {
            bytes.Grow(bytes.View().size());
        }
        const DWORD chunk =
            bytes.Room() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.Room());
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.End(), chunk, &got, nullptr)) {
            throw FileOpenError(FullPathOf(path),
                                SystemErrorText(static_cast<int>(GetLastError())));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.Added(got);
    }
}

FileIdentity WriteWholeFile(const std::string& path, std::string_view bytes) {
    ThrowIfInterrupted();
    const DWORD existing = GetFileAttributesA(path.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES &&
        (existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(ERROR_ACCESS_DENIED));
    }
    // The bytes go to a temporary file beside the name and take the name only once they are
    // all written and on disk, so that no name ever holds a cut-off preset.
    char temporaryPath[MAX_PATH + 1] = {};
    if (GetTempFileNameA(FolderOf(path).c_str(), "mrv", 0, temporaryPath) == 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(static_cast<int>(GetLastError())));
    }
    try {
        Handle file(CreateFileA(temporaryPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            throw FileCreateError(FullPathOf(path),
                                  SystemErrorText(static_cast<int>(GetLastError())));
        }
        WriteAll(file.get(), bytes, path);
        if (!FlushFileBuffers(file.get()) || !file.close()) {
            throw StreamWriteError(FullPathOf(path),
                                   SystemErrorText(static_cast<int>(GetLastError())));
        }
        if (!MoveFileExA(temporaryPath, path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            throw FileCreateError(FullPathOf(path),
                                  SystemErrorText(static_cast<int>(GetLastError())));
        }
    } catch (...) {
        DeleteFileA(temporaryPath);
        throw;
    }
    return IdentityOf(path, FILE_FLAG_OPEN_REPARSE_POINT).value_or(FileIdentity{});
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    return IdentityOf(path, 0);
}

bool NothingAt(const std::string& path) {
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

std::optional<FileIdentity> IdentityOfEntry(const std::string& path) {
    return IdentityOf(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

} // namespace morvane
