#include "platform/files.h"

#include "platform/file_errors.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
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

// A symbolic link is replaced through its target, so the link keeps pointing at the preset.
std::string ReplacementTarget(const std::string& path) {
    struct stat linkInfo {};
    if (::lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// Creates a new, empty file beside `target` that only this call knows of. Its name is short
// and fixed in form, so any destination name the system allows leaves room for it.
int CreateTemporaryBeside(const std::string& target, std::string& temporaryPath) {
    const std::string folder = FolderOf(target);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = folder + "/.morvane-" + std::to_string(::getpid()) + "-" +
                        std::to_string(stamp) + "-" + std::to_string(attempt) + ".tmp";
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

void WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw StreamWriteError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Writes a file that does not exist yet straight under its name: there is no earlier version
// to protect. Created exclusively, so a file that appeared meanwhile is never overwritten
// here: then nothing is written and the result is false. A write that fails removes the file.
bool WriteNewFile(const std::string& target, const std::string& path, std::string_view bytes) {
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (file.get() < 0) {
        if (errno == EEXIST) {
            return false;
        }
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    try {
        WriteAll(file.get(), bytes);
        if (!file.close()) {
            throw StreamWriteError();
        }
    } catch (...) {
        ::unlink(target.c_str());
        throw;
    }
    return true;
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

bool IsFolder(const std::string& path) {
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
            return FileBytes(static_cast<const char*>(mapped), size, Unmap);
        }
    }
    // Others are read straight into memory sized by what the file says it holds (one byte
    // more, to see the end in one read); a file that grows meanwhile is still read to its end.
    FileBytes bytes;
    bytes.Grow(size + 1);
    for (;;) {
        if (bytes.Room() == 0) {
            bytes.Grow(bytes.View().size());
        }
        const ssize_t got = ::read(file.get(), bytes.End(), bytes.Room());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
        }
        if (got == 0) {
            return bytes;
        }
        bytes.Added(static_cast<std::size_t>(got));
    }
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    // Most presets are written where none of that name exists yet: try that first. (An
    // existing name, a dangling link among them, makes the exclusive create fail.)
    if (WriteNewFile(path, path, bytes)) {
        return;
    }
    const std::string target = ReplacementTarget(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    if (exists && S_ISDIR(existing.st_mode)) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(EISDIR));
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    if (!exists && WriteNewFile(target, path, bytes)) {
        return;
    }

    // Replacing (also a file that appeared since the check above): the new bytes go beside
    // the file first and take its place in one step.
    struct stat current = existing;
    const bool replacing = exists || ::stat(target.c_str(), &current) == 0;
    std::string temporaryPath;
    Descriptor file(CreateTemporaryBeside(target, temporaryPath));
    if (file.get() < 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
    }
    try {
        // A replaced preset keeps the permissions it had.
        if (replacing) {
            ::fchmod(file.get(), current.st_mode & 07777);
        }
        WriteAll(file.get(), bytes);
        // Before an existing preset is replaced, the new one must be on disk, or a crash
        // could leave neither.
        if ((replacing && ::fsync(file.get()) != 0) || !file.close()) {
            throw StreamWriteError();
        }
        if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
            throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
        }
    } catch (...) {
        ::unlink(temporaryPath.c_str());
        throw;
    }
}

} // namespace morvane
