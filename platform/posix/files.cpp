#include "platform/files.h"

#include "platform/file_errors.h"
#include "platform/interruption.h"
#include "platform/write_behind.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

// Files from this size on are mapped rather than read.
constexpr std::size_t kSmallestMappedFile = std::size_t{1} << 20;

#ifdef MAP_POPULATE
// The whole mapping is set up at once rather than page by page as it is read.
constexpr int kMapWhole = MAP_POPULATE;
#else
constexpr int kMapWhole = 0;
#endif

void Unmap(const char* data, std::size_t size) {
    ::munmap(const_cast<char*>(data), size);
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }
    // Closes now and reports whether the system accepted the close.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

std::string CurrentFolder() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string FolderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates a new, empty file beside `target` that only this call knows of. Its name is short
// and fixed in form, so any destination name the system allows leaves room for it.
int CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    // The process's number, asked once: a batch writes thousands of files.
    static const pid_t kProcess = ::getpid();
    const std::string folder = FolderOf(target);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = folder + "/.morvane-" + std::to_string(kProcess) + "-" +
                        std::to_string(stamp) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes every byte, a chunk at a time, so that a request to stop is seen within one chunk.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
    constexpr std::size_t kChunk = std::size_t{1} << 20;
    while (!bytes.empty()) {
        ThrowIfInterrupted();
        const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw StreamWriteError(FullPathOf(path), SystemErrorText(written < 0 ? errno : ENOSPC));
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Writes what `content` makes, as it makes it.
void WriteAll(int fd, const FileContent& content, const std::string& path) {
    WriteContent(content, [fd, &path](std::string_view bytes) { WriteAll(fd, bytes, path); });
}

// Opens a file without a name in the folder of `path`, or returns -1 where the system or the
// file system has none. Such a file vanishes with the program unless linked to a name.
int OpenUnnamedBeside(const std::string& path) {
#ifdef O_TMPFILE
    return ::open(FolderOf(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)path;
    return -1;
#endif
}

// Gives the unnamed file open as `fd` the name `name`; false with errno when it cannot.
bool LinkUnnamed(int fd, const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// A replaced preset keeps its permissions, less set-user-ID and set-group-ID; replaced by the
// superuser, it also keeps its owner and group, so that its owner can still read it.
void TakeOwnerAndMode(int fd, const struct stat& replaced) {
    if (::geteuid() == 0 && ::fchown(fd, replaced.st_uid, replaced.st_gid) != 0) {
        // The file system keeps no owners (a FAT stick, say): the new file is ours.
    }
    ::fchmod(fd, replaced.st_mode & 0777);
}

// The identity `info` holds, if the call that filled it `succeeded`.
std::optional<FileIdentity> IdentityFrom(bool succeeded, const struct stat& info) {
    if (!succeeded) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev),
                        static_cast<std::uint64_t>(info.st_ino)};
}

FileIdentity IdentityOfOpen(int fd) {
    struct stat info {};
    ::fstat(fd, &info);
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

// A new file: its bytes written to a file without a name in the destination's folder, which
// takes the name once complete, so that nothing is left behind even if the program is killed.
// None when the system or the file system has no such files, or the name is taken (then the
// caller replaces what is there).
std::optional<FileIdentity> WriteUnnamedAndLink(const std::string& path,
                                                const FileContent& content) {
    Descriptor file(OpenUnnamedBeside(path));
    if (file.get() < 0) {
        return std::nullopt;
    }
    WriteAll(file.get(), content, path);
    if (!LinkUnnamed(file.get(), path)) {
        return std::nullopt;
    }
    const FileIdentity written = IdentityOfOpen(file.get());
    if (!file.close()) {
        throw StreamWriteError(FullPathOf(path), SystemErrorText(errno));
    }
    return written;
}

// Any file, new or replaced: its bytes written to a temporary file beside the name, which takes
// the name in one step once complete (flushed to disk first when it replaces a file). What
// stands at the name is not followed if it is a symbolic link: the new file takes the name's
// place, and a link's target is never written.
FileIdentity WriteBesideAndRename(const std::string& path, const FileContent& content) {
    struct stat existing {};
    const bool exists = ::lstat(path.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(EISDIR));
    }
    // A preset the user may not write stays as it is, as a direct write would leave it.
    const bool replacingFile = exists && S_ISREG(existing.st_mode);
    if (replacingFile && ::access(path.c_str(), W_OK) != 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    std::string temporaryPath;
    Descriptor file(CreateTemporaryBeside(path, temporaryPath));
    if (file.get() < 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    try {
        if (replacingFile) {
            TakeOwnerAndMode(file.get(), existing);
        }
        WriteAll(file.get(), content, path);
        // Before an existing preset is replaced, the new one must be on disk, or a crash
        // could leave neither.
        if (replacingFile && ::fsync(file.get()) != 0) {
            throw StreamWriteError(FullPathOf(path), SystemErrorText(errno));
        }
        const FileIdentity written = IdentityOfOpen(file.get());
        if (!file.close()) {
            throw StreamWriteError(FullPathOf(path), SystemErrorText(errno));
        }
        if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
            throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
        }
        return written;
    } catch (...) {
        ::unlink(temporaryPath.c_str());
        throw;
    }
}

} // namespace

std::string SystemErrorText(int code) {
    return std::system_category().message(code);
}

std::string FullPathOf(const std::string& path) {
    const std::string absolute =
        !path.empty() && path.front() == '/' ? path : CurrentFolder() + "/" + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= absolute.size()) {
        auto end = absolute.find('/', start);
        if (end == std::string::npos) {
            end = absolute.size();
        }
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string full;
    for (const auto& part : parts) {
        full += "/" + part;
    }
    if (full.empty() || (!path.empty() && path.back() == '/')) {
        full += "/";
    }
    return full;
}

bool FolderExists(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

FileBytes ReadWholeFile(const std::string& path) {
    // Opening without blocking keeps a pipe without a writer from holding the open; only a
    // regular file is then read.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.get() < 0) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
    }
    if (S_ISDIR(info.st_mode)) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(EISDIR));
    }
    if (!S_ISREG(info.st_mode)) {
        throw FileOpenError(FullPathOf(path), kNotARegularFile);
    }
    // A large file is mapped rather than read: the pages the system already holds are used as
    // they are. (Should the file be cut short while it is mapped, reading the lost part ends
    // the program; no output is then left half-written, as every output is written aside
    // first.)
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    if (size >= kSmallestMappedFile) {
        void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | kMapWhole, file.get(), 0);
        if (mapped != MAP_FAILED) {
            FileBytes bytes(static_cast<const char*>(mapped), size, Unmap);
            bytes.WarmPagesAhead();
            return bytes;
        }
    }
    // Others are read straight into memory sized by what the file says it holds; a file that
    // says it is empty (some system files do) is read to its end.
    FileBytes bytes;
    bytes.Grow(size + 1);
    for (;;) {
        if (bytes.Room() == 0) {
            bytes.Grow(bytes.View().size());
        }
        const ssize_t got = ::read(file.get(), bytes.End(), bytes.Room());
        if (got < 0 && errno == EINTR) {
            ThrowIfInterrupted();
            continue;
        }
        if (got < 0) {
            throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.Added(static_cast<std::size_t>(got));
        // As many bytes as the file said it held: read as it stood when opened, without
        // another call to find its end.
        if (size > 0 && bytes.View().size() == size) {
            return bytes;
        }
    }
}

FileIdentity WriteWholeFile(const std::string& path, const FileContent& content) {
    ThrowIfInterrupted();
    if (const auto written = WriteUnnamedAndLink(path, content)) {
        return *written;
    }
    return WriteBesideAndRename(path, content);
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat info {};
    return IdentityFrom(::stat(path.c_str(), &info) == 0, info);
}

bool NothingAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

std::optional<FileIdentity> IdentityOfEntry(const std::string& path) {
    struct stat info {};
    return IdentityFrom(::lstat(path.c_str(), &info) == 0, info);
}

} // namespace morvane
