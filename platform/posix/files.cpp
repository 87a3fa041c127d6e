#include "platform/files.h"

#include "platform/file_errors.h"
#include "platform/interruption.h"
#include "platform/write_behind.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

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

constexpr std::string_view kTemporaryPrefix = ".morvane-";
constexpr std::string_view kTemporarySuffix = ".tmp";

// A name for a temporary file beside `target` that nothing stands at, for `attempt`. Its form
// is short and fixed, so any destination name the system allows leaves room for it, and it
// carries the process's number, so that a later run can tell whether its writer is gone.
std::string TemporaryNameBeside(const std::string& target, int attempt) {
    // The process's number, asked once: a batch writes thousands of files.
    static const pid_t kProcess = ::getpid();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    return FolderOf(target) + "/" + std::string(kTemporaryPrefix) + std::to_string(kProcess) + "-" +
           std::to_string(stamp) + "-" + std::to_string(attempt) + std::string(kTemporarySuffix);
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

// A file being written in a destination's folder before it has its name: a file without a
// name where the system has them (it vanishes with the program, even one that is killed),
// else one under a temporary name, removed unless it takes its name.
class PendingFile {
public:
    // Opens it in the folder of `path`. Throws FileCreateError naming `path`.
    explicit PendingFile(const std::string& path) : path_(path) {
        fd_ = OpenUnnamedBeside(path);
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            temporaryPath_ = TemporaryNameBeside(path, attempt);
            fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) {
            throw FileCreateError(FullPathOf(path), SystemErrorText(errno));
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!temporaryPath_.empty()) {
            ::unlink(temporaryPath_.c_str());
        }
    }

    void Write(const FileContent& content) {
        WriteContent(content, [this](std::string_view bytes) { WriteAll(fd_, bytes, path_); });
    }

    // Gives the file the name `name` if nothing stands there; false if something does.
    // Throws FileCreateError for any other failure.
    bool TakeFreeName(const std::string& name) {
        ThrowIfInterrupted();
        if (!(temporaryPath_.empty() ? LinkUnnamedAs(name) : MoveTemporaryAs(name))) {
            if (errno == EEXIST) {
                return false;
            }
            throw FileCreateError(FullPathOf(name), SystemErrorText(errno));
        }
        temporaryPath_.clear();
        Close(name);
        return true;
    }

    // Gives the file the name `name` in place of what stands there. A symbolic link at the name
    // is replaced itself, its target left alone; a preset replaced keeps its permissions, and
    // the new file is on disk before the old one goes, so a crash leaves one of the two.
    void Replace(const std::string& name) {
        struct stat existing {};
        const bool exists = ::lstat(name.c_str(), &existing) == 0;
        if (!exists && errno != ENOENT) {
            throw FileCreateError(FullPathOf(name), SystemErrorText(errno));
        }
        if (exists && S_ISDIR(existing.st_mode)) {
            throw FileCreateError(FullPathOf(name), SystemErrorText(EISDIR));
        }
        // A preset the user may not write stays as it is, as a direct write would leave it.
        const bool replacingFile = exists && S_ISREG(existing.st_mode);
        if (replacingFile && ::access(name.c_str(), W_OK) != 0) {
            throw FileCreateError(FullPathOf(name), SystemErrorText(errno));
        }
        if (replacingFile) {
            TakeOwnerAndMode(fd_, existing);
            if (::fsync(fd_) != 0) {
                throw StreamWriteError(FullPathOf(name), SystemErrorText(errno));
            }
        }
        // A file without a name is given a temporary one first, for the rename over the old.
        for (int attempt = 0; temporaryPath_.empty(); ++attempt) {
            const std::string temporary = TemporaryNameBeside(name, attempt);
            if (LinkUnnamedAs(temporary)) {
                temporaryPath_ = temporary;
            } else if (errno != EEXIST || attempt == 100) {
                throw FileCreateError(FullPathOf(name), SystemErrorText(errno));
            }
        }
        ThrowIfInterrupted();
        if (::rename(temporaryPath_.c_str(), name.c_str()) != 0) {
            throw FileCreateError(FullPathOf(name), SystemErrorText(errno));
        }
        temporaryPath_.clear();
        Close(name);
    }

    FileIdentity Identity() const {
        struct stat info {};
        ::fstat(fd_, &info);
        return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    }

private:
    bool LinkUnnamedAs(const std::string& name) const {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // Moves the temporary file to `name` unless something stands there.
    bool MoveTemporaryAs(const std::string& name) const {
        if (::renameat2(AT_FDCWD, temporaryPath_.c_str(), AT_FDCWD, name.c_str(),
                        RENAME_NOREPLACE) == 0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
        // The file system cannot refuse to replace in a rename: a second link can.
        if (::link(temporaryPath_.c_str(), name.c_str()) != 0) {
            return false;
        }
        ::unlink(temporaryPath_.c_str());
        return true;
    }

    void Close(const std::string& name) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            throw StreamWriteError(FullPathOf(name), SystemErrorText(errno));
        }
    }

    std::string path_;
    std::string temporaryPath_;
    int fd_ = -1;
};

// Whether `name` is a temporary file of this program's whose process is gone.
bool IsStaleTemporary(std::string_view name) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const auto process = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
    return ::kill(process, 0) != 0 && errno == ESRCH;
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
    // Read straight into memory sized by what the file says it holds (never mapped: a file cut
    // short while mapped would end the program at its next read; read, a file that shrinks is
    // just shorter); a file that says it is empty (some system files do) is read to its end.
    const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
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
    PendingFile file(path);
    file.Write(content);
    const FileIdentity written = file.Identity();
    if (!file.TakeFreeName(path)) {
        file.Replace(path);
    }
    return written;
}

std::optional<WrittenFile> WriteNewFile(const CandidateName& candidate,
                                        const FileContent& content) {
    ThrowIfInterrupted();
    std::string name = candidate(0);
    PendingFile file(name);
    file.Write(content);
    const FileIdentity written = file.Identity();
    for (std::size_t attempt = 1; !name.empty(); name = candidate(attempt++)) {
        if (file.TakeFreeName(name)) {
            return WrittenFile{written, name};
        }
    }
    return std::nullopt;
}

void RemoveStaleTemporaries(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (IsStaleTemporary(entry->d_name)) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    struct stat info {};
    return IdentityFrom(::stat(path.c_str(), &info) == 0, info);
}

bool NothingAt(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool SameFile(const std::string& a, const std::string& b) {
    const std::optional<FileIdentity> identity = IdentityOfFile(a);
    return identity && identity == IdentityOfFile(b);
}

std::optional<FileIdentity> IdentityOfEntry(const std::string& path) {
    struct stat info {};
    return IdentityFrom(::lstat(path.c_str(), &info) == 0, info);
}

} // namespace morvane
