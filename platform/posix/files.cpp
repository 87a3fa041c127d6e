#include "platform/files.h"

#include "platform/content_comparison.h"
#include "platform/file_errors.h"
#include "platform/held_folder.h"
#include "platform/interruption.h"
#include "platform/write_behind.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace morvane {

// The descriptor of a held folder.
struct HeldFolder::Handle {
    explicit Handle(int descriptor) : fd(descriptor) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { ::close(fd); }
    const int fd;
};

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

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr std::string_view kTemporaryPrefix = ".morvane-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// The parts of a temporary name after its process's number: the tag of the system it was made
// on and a random part, of this many hexadecimal digits each.
constexpr std::size_t kTemporaryTagDigits = 8;
constexpr std::size_t kTemporaryRandomDigits = 16;
// A temporary file made elsewhere (another machine sharing the folder, a container with other
// process numbers) whose process cannot be asked after, untouched for this long, has no writer:
// one that writes touches it with every chunk, and names it within moments of its last.
constexpr auto kTemporaryAbandonedAfter = std::chrono::hours(1);

// The text of a small system file, or empty.
std::string SmallFileText(const char* path) {
    char text[256] = {};
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return got > 0 ? std::string(text, static_cast<std::size_t>(got)) : std::string();
}

// What tells this system's process numbers from another's: the boot of the machine and the
// namespace of process numbers, hashed to a few digits. A process number in a temporary name
// with the same tag can be asked after here.
const std::string& SystemTag() {
    static const std::string kTag = [] {
        char link[128] = {};
        const ssize_t length = ::readlink("/proc/self/ns/pid", link, sizeof link - 1);
        std::string identity = SmallFileText("/proc/sys/kernel/random/boot_id");
        identity += length > 0 ? std::string(link, static_cast<std::size_t>(length)) : "";
        if (identity.empty()) {
            // Nothing to tell this system by: a tag no other has, so that only age clears.
            identity = std::to_string(std::random_device{}());
        }
        // FNV-1a, folded to 32 bits.
        std::uint64_t hash = 14695981039346656037ULL;
        for (const char c : identity) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
        char tag[kTemporaryTagDigits + 1];
        std::snprintf(tag, sizeof tag, "%08x", static_cast<unsigned>(hash ^ (hash >> 32)));
        return std::string(tag);
    }();
    return kTag;
}

// A name for a temporary file that nothing stands at, as far as anyone can tell. Its form is
// short and fixed, so any destination name the system allows leaves room for it; it carries
// the process's number and the system's tag, so that a later run can tell whether its writer
// is gone, and a random part, so that no file of another's is ever taken for one of ours.
std::string TemporaryName() {
    // Asked once: a batch writes thousands of files.
    static const pid_t kProcess = ::getpid();
    static const std::uint64_t kRandomStart = [] {
        std::random_device device;
        return (std::uint64_t{device()} << 32) ^ device();
    }();
    static std::atomic<std::uint64_t> counter{0};
    char random[kTemporaryRandomDigits + 1];
    std::snprintf(random, sizeof random, "%016llx",
                  static_cast<unsigned long long>(kRandomStart + counter.fetch_add(1)));
    return std::string(kTemporaryPrefix) + std::to_string(kProcess) + "-" + SystemTag() + "-" +
           random + std::string(kTemporarySuffix);
}

// Whether names made through /proc/self/fd reach a file without a name: not in a chroot or a
// container without /proc, where such a file could never be given a name.
bool CanNameUnnamedFiles() {
    static const bool kCan = ::access("/proc/self/fd", X_OK) == 0;
    return kCan;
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

// Opens a file without a name in `folder`, or returns -1 where the system or the file system
// has none. Such a file vanishes with the program unless linked to a name.
int OpenUnnamedIn(int folder) {
#ifdef O_TMPFILE
    if (CanNameUnnamedFiles()) {
        return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    }
#else
    (void)folder;
#endif
    return -1;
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

// A file being written in a held folder before it has its name: a file without a name where
// the system has them (it vanishes with the program, even one that is killed), else one under
// a temporary name, removed unless it takes its name. Every name is reached through the
// folder's descriptor.
class PendingFile {
public:
    // Opens it in `folder`, to be named `name`. Throws FileCreateError naming the file.
    PendingFile(const HeldFolder& folder, const std::string& name)
        : folder_(folder.Native().fd), path_(folder.PathOf(name)) {
#ifdef __EMSCRIPTEN__
        // The page's file system lives in its own memory, which no other program reaches and
        // which goes whole with the page: a file is written at its own name when that is free,
        // and removed should its writing fail, saving the rename (a costly walk of paths there).
        fd_ = ::openat(folder_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                       0666);
        if (fd_ >= 0) {
            temporaryName_ = name;
            return;
        }
#endif
        fd_ = OpenUnnamedIn(folder_);
        for (int attempt = 0; fd_ < 0 && attempt < 100; ++attempt) {
            temporaryName_ = TemporaryName();
            fd_ = ::openat(folder_, temporaryName_.c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd_ < 0 && errno != EEXIST) {
                break;
            }
        }
        if (fd_ < 0) {
            temporaryName_.clear();
            throw FileCreateError(FullPathOf(path_), SystemErrorText(errno));
        }
    }
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!temporaryName_.empty()) {
            ::unlinkat(folder_, temporaryName_.c_str(), 0);
        }
    }

    void Write(const FileContent& content) {
        WriteContent(content, [this](std::string_view bytes) { WriteAll(fd_, bytes, path_); });
    }

    // Gives the file the name `name` in the folder if nothing stands there; false if something
    // does. Throws FileCreateError for any other failure.
    bool TakeFreeName(const std::string& name, const std::string& shownPath) {
        ThrowIfInterrupted();
        // Written at its own name already (the page's file system).
        if (!temporaryName_.empty() && temporaryName_ == name) {
            temporaryName_.clear();
            Close(shownPath);
            return true;
        }
        if (!(temporaryName_.empty() ? LinkUnnamedAs(name) : MoveTemporaryAs(name))) {
            if (errno == EEXIST) {
                return false;
            }
            throw FileCreateError(FullPathOf(shownPath), SystemErrorText(errno));
        }
        temporaryName_.clear();
        Close(shownPath);
        return true;
    }

    // Gives the file the name `name` in place of what stands there. A symbolic link at the name
    // is replaced itself, its target left alone; a preset replaced keeps its permissions, and
    // the new file is on disk before the old one goes, so a crash leaves one of the two.
    void Replace(const std::string& name) {
        if (PrepareReplacement(name) && ::fsync(fd_) != 0) {
            throw StreamWriteError(FullPathOf(path_), SystemErrorText(errno));
        }
        ThrowIfInterrupted();
        if (::renameat(folder_, temporaryName_.c_str(), folder_, name.c_str()) != 0) {
            throw FileCreateError(FullPathOf(path_), SystemErrorText(errno));
        }
        temporaryName_.clear();
        Close(path_);
    }

    // Readies the file to replace what stands at `name`, as Replace does, but closes it under
    // a temporary name in the folder, which it hands over: the file is then the caller's, to
    // put on disk and rename over `name`, or to remove.
    std::string KeepToReplace(const std::string& name) {
        PrepareReplacement(name);
        Close(path_);
        return std::exchange(temporaryName_, std::string());
    }

    FileIdentity Identity() const {
        struct stat info {};
        ::fstat(fd_, &info);
        return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    }

    std::size_t Size() const {
        struct stat info {};
        ::fstat(fd_, &info);
        return static_cast<std::size_t>(info.st_size);
    }

private:
    // Refuses what may not be replaced at `name` (a folder, a file the user may not write),
    // gives the file the permissions (and, for the superuser, the owner) of the file it
    // replaces, and a temporary name for the rename over it. True when it replaces a file.
    bool PrepareReplacement(const std::string& name) {
        struct stat existing {};
        const bool exists = ::fstatat(folder_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (!exists && errno != ENOENT) {
            throw FileCreateError(FullPathOf(path_), SystemErrorText(errno));
        }
        if (exists && S_ISDIR(existing.st_mode)) {
            throw FileCreateError(FullPathOf(path_), SystemErrorText(EISDIR));
        }
        // A preset the user may not write stays as it is, as a direct write would leave it.
        const bool replacingFile = exists && S_ISREG(existing.st_mode);
        if (replacingFile && ::faccessat(folder_, name.c_str(), W_OK, 0) != 0) {
            throw FileCreateError(FullPathOf(path_), SystemErrorText(errno));
        }
        if (replacingFile) {
            TakeOwnerAndMode(fd_, existing);
        }
        // A file without a name is given a temporary one first, for the rename over the old.
        for (int attempt = 0; temporaryName_.empty(); ++attempt) {
            const std::string temporary = TemporaryName();
            if (LinkUnnamedAs(temporary)) {
                temporaryName_ = temporary;
            } else if (errno != EEXIST || attempt == 100) {
                throw FileCreateError(FullPathOf(path_), SystemErrorText(errno));
            }
        }
        return replacingFile;
    }

    bool LinkUnnamedAs(const std::string& name) const {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        return ::linkat(AT_FDCWD, self.c_str(), folder_, name.c_str(), AT_SYMLINK_FOLLOW) == 0;
    }

    // Moves the temporary file to `name` unless something stands there.
    bool MoveTemporaryAs(const std::string& name) const {
#if defined(__linux__)
        if (::renameat2(folder_, temporaryName_.c_str(), folder_, name.c_str(), RENAME_NOREPLACE) ==
            0) {
            return true;
        }
        if (errno != EINVAL && errno != ENOSYS) {
            return false;
        }
#elif defined(__EMSCRIPTEN__)
        // The page's file system lives in its own memory, which no other program reaches, and
        // has no links: nothing can come between the look and the rename.
        struct stat existing {};
        if (::fstatat(folder_, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::renameat(folder_, temporaryName_.c_str(), folder_, name.c_str()) == 0;
#endif
        // The file system cannot refuse to replace in a rename: a second link can.
        if (::linkat(folder_, temporaryName_.c_str(), folder_, name.c_str(), 0) != 0) {
            return false;
        }
        ::unlinkat(folder_, temporaryName_.c_str(), 0);
        return true;
    }

    void Close(const std::string& shownPath) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            throw StreamWriteError(FullPathOf(shownPath), SystemErrorText(errno));
        }
    }

    int folder_;
    std::string path_;
    std::string temporaryName_;
    int fd_ = -1;
};

// Whether `text` is `digits` lower-case hexadecimal digits.
bool IsHex(std::string_view text, std::size_t digits) {
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Whether `name`, in a folder whose entry `info` describes, is a temporary file this program
// made and abandoned: of the strict form TemporaryName gives, a file owned by this user, and
// either made on this system by a process that is gone, or made elsewhere and untouched for
// long enough that no writer holds it.
bool IsStaleTemporary(std::string_view name, const struct stat& info) {
    if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) {
        return false;
    }
    name.remove_prefix(kTemporaryPrefix.size());
    name.remove_suffix(kTemporarySuffix.size());
    const auto dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash > 9 ||
        !std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(dash),
                     [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    const std::string_view rest = name.substr(dash + 1);
    if (rest.size() != kTemporaryTagDigits + 1 + kTemporaryRandomDigits ||
        rest[kTemporaryTagDigits] != '-' ||
        !IsHex(rest.substr(0, kTemporaryTagDigits), kTemporaryTagDigits) ||
        !IsHex(rest.substr(kTemporaryTagDigits + 1), kTemporaryRandomDigits)) {
        return false;
    }
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid()) {
        return false;
    }
    if (rest.substr(0, kTemporaryTagDigits) != SystemTag()) {
        const auto modified = std::chrono::system_clock::from_time_t(info.st_mtime);
        return std::chrono::system_clock::now() - modified >= kTemporaryAbandonedAfter;
    }
    const auto process = static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
    return process != ::getpid() && ::kill(process, 0) != 0 && errno == ESRCH;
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

HeldFolder::HeldFolder(std::shared_ptr<const Handle> handle, std::string path)
    : handle_(std::move(handle)), path_(std::move(path)) {}

HeldFolder::HeldFolder(const std::string& path, const std::string& shownOnFailure) : path_(path) {
    const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        throw FileCreateError(FullPathOf(shownOnFailure.empty() ? path : shownOnFailure),
                              SystemErrorText(error));
    }
    handle_ = std::make_shared<const Handle>(fd);
}

std::string HeldFolder::PathOf(const std::string& name) const {
    if (path_.empty()) {
        return name;
    }
    return path_.back() == '/' ? path_ + name : path_ + "/" + name;
}

HeldFolder HeldFolder::Inside(const std::string& relative) const {
    HeldFolder reached = *this;
    for (std::size_t start = 0; start < relative.size();) {
        std::size_t end = relative.find('/', start);
        end = end == std::string::npos ? relative.size() : end;
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        const int folder = reached.handle_->fd;
        const std::string path = reached.PathOf(part);
        if (part == ".." || (::mkdirat(folder, part.c_str(), 0777) != 0 && errno != EEXIST)) {
            throw FileCreateError(FullPathOf(path), SystemErrorText(part == ".." ? EACCES : errno));
        }
        const int inner =
            ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            const int error = errno;
            struct stat entry {};
            const bool isLink = ::fstatat(folder, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISLNK(entry.st_mode);
            throw FileCreateError(FullPathOf(path),
                                  isLink ? "A symbolic link, which is not followed inside the "
                                           "destination folder"
                                         : SystemErrorText(error));
        }
        reached = HeldFolder(std::make_shared<const Handle>(inner), path);
    }
    return reached;
}

FileIdentity WriteWholeFile(const HeldFolder& folder, const std::string& name,
                            const FileContent& content) {
    ThrowIfInterrupted();
    PendingFile file(folder, name);
    file.Write(content);
    const FileIdentity written = file.Identity();
    if (!file.TakeFreeName(name, folder.PathOf(name))) {
        file.Replace(name);
    }
    return written;
}

std::optional<WrittenFile> WriteNewFile(const HeldFolder& folder, const CandidateName& candidate,
                                        const FileContent& content) {
    ThrowIfInterrupted();
    std::string name = candidate(0);
    PendingFile file(folder, name);
    file.Write(content);
    const FileIdentity written = file.Identity();
    for (std::size_t attempt = 1; !name.empty(); name = candidate(attempt++)) {
        const std::string path = folder.PathOf(name);
        if (file.TakeFreeName(name, path)) {
            return WrittenFile{written, path};
        }
    }
    return std::nullopt;
}

struct ReplacementGroup::Entry {
    HeldFolder folder;
    std::string temporary;
    std::string name;
    std::string path;
};

ReplacementGroup::ReplacementGroup() = default;

ReplacementGroup::~ReplacementGroup() {
    for (const Entry& entry : waiting_) {
        ::unlinkat(entry.folder.Native().fd, entry.temporary.c_str(), 0);
    }
}

std::size_t ReplacementGroup::Waiting() const {
    return waiting_.size();
}

namespace {

// The regular file `name` in `folder`, when it holds exactly what `content` makes: a batch run
// again over its own outputs finds most of them already as they would be written, and leaves
// them be rather than write, flush and rename a copy (freeing the old file's blocks is what
// replacing costs most). None when anything else stands there, or it cannot be read.
std::optional<FileIdentity> FileAlreadyHolding(const HeldFolder& folder, const std::string& name,
                                               const FileContent& content) {
    // Not through a link, and without waiting on a pipe or a device put at the name.
    const Descriptor file(::openat(folder.Native().fd, name.c_str(),
                                   O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        (info.st_mode & (S_ISUID | S_ISGID)) != 0 ||
        static_cast<std::uint64_t>(info.st_size) > kLargestFileCompared) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t read = 0;
    while (read < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + read, bytes.size() - read);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        read += static_cast<std::size_t>(got);
    }
    return ContentMakes(content, bytes) ? IdentityFrom(true, info) : std::nullopt;
}

} // namespace

ReplacementGroup::Staged ReplacementGroup::Stage(const HeldFolder& folder, const std::string& name,
                                                 const FileContent& content) {
    ThrowIfInterrupted();
    if (const auto same = FileAlreadyHolding(folder, name, content)) {
        return {*same, false};
    }
    PendingFile file(folder, name);
    file.Write(content);
    const Staged staged{file.Identity(), false};
    if (file.TakeFreeName(name, folder.PathOf(name))) {
        return staged;
    }
    const std::size_t size = file.Size();
    waiting_.reserve(waiting_.size() + 1);
    waiting_.push_back({folder, file.KeepToReplace(name), name, folder.PathOf(name)});
    waitingBytes_ += size;
    return {staged.identity, true};
}

namespace {

// Puts the waiting files on disk: the reason each could not be put there, empty for those that
// are. Linux flushes a whole file system at once (one flush for each the files are on); other
// systems flush file by file.
std::vector<std::string> FlushWaiting(const std::vector<HeldFolder>& folders,
                                      const std::vector<std::string>& temporaries) {
    std::vector<std::string> failures(temporaries.size());
#ifdef __linux__
    std::vector<std::pair<dev_t, std::string>> flushed;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const int fd = folders[i].Native().fd;
        struct stat info {};
        std::string failure;
        if (::fstat(fd, &info) != 0) {
            failure = SystemErrorText(errno);
        } else if (const auto done =
                       std::find_if(flushed.begin(), flushed.end(),
                                    [&](const auto& d) { return d.first == info.st_dev; });
                   done != flushed.end()) {
            failure = done->second;
        } else {
            failure = ::syncfs(fd) == 0 ? std::string() : SystemErrorText(errno);
            flushed.emplace_back(info.st_dev, failure);
        }
        failures[i] = failure;
    }
#else
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const int fd = ::openat(folders[i].Native().fd, temporaries[i].c_str(),
                                O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0 || ::fsync(fd) != 0) {
            failures[i] = SystemErrorText(errno);
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }
#endif
    return failures;
}

} // namespace

std::vector<std::exception_ptr> ReplacementGroup::Commit() {
    std::vector<HeldFolder> folders;
    std::vector<std::string> temporaries;
    for (const Entry& entry : waiting_) {
        folders.push_back(entry.folder);
        temporaries.push_back(entry.temporary);
    }
    const std::vector<std::string> flushFailures = FlushWaiting(folders, temporaries);
    std::vector<std::exception_ptr> failures(waiting_.size());
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        const Entry& entry = waiting_[i];
        const int fd = entry.folder.Native().fd;
        if (!flushFailures[i].empty()) {
            failures[i] =
                std::make_exception_ptr(StreamWriteError(FullPathOf(entry.path), flushFailures[i]));
        } else if (::renameat(fd, entry.temporary.c_str(), fd, entry.name.c_str()) != 0) {
            failures[i] = std::make_exception_ptr(
                FileCreateError(FullPathOf(entry.path), SystemErrorText(errno)));
        } else {
            continue;
        }
        ::unlinkat(fd, entry.temporary.c_str(), 0);
    }
    waiting_.clear();
    waitingBytes_ = 0;
    return failures;
}

std::optional<FileIdentity> IdentityOfEntry(const HeldFolder& folder, const std::string& name) {
    struct stat info {};
    return IdentityFrom(
        ::fstatat(folder.Native().fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0, info);
}

void RemoveStaleTemporaries(const HeldFolder& folder) {
    const int listed = ::openat(folder.Native().fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listed < 0) {
        return;
    }
    DIR* listing = ::fdopendir(listed);
    if (listing == nullptr) {
        ::close(listed);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        struct stat info {};
        if (std::string_view(entry->d_name).starts_with(kTemporaryPrefix) &&
            ::fstatat(::dirfd(listing), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            IsStaleTemporary(entry->d_name, info)) {
            ::unlinkat(::dirfd(listing), entry->d_name, 0);
        }
    }
    ::closedir(listing);
}

FileBytes ReadStreamToEnd(const std::string& path) {
    Descriptor stream(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (stream.get() < 0) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(errno));
    }
    struct stat info {};
    if (::fstat(stream.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw FileOpenError(FullPathOf(path), SystemErrorText(EISDIR));
    }
    FileBytes bytes;
    for (;;) {
        if (bytes.Room() == 0) {
            bytes.Grow(std::max<std::size_t>(bytes.View().size(), 65536));
        }
        const ssize_t got = ::read(stream.get(), bytes.End(), bytes.Room());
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
    }
}

FileIdentity WriteWholeFile(const std::string& path, const FileContent& content) {
    ThrowIfInterrupted();
    return WriteWholeFile(HeldFolder(FolderOf(path), path), NameOf(path), content);
}

std::optional<WrittenFile> WriteNewFile(const CandidateName& candidate,
                                        const FileContent& content) {
    ThrowIfInterrupted();
    const std::string first = candidate(0);
    // The path of the candidate asked last, which is the one a written file takes.
    std::string asked;
    std::optional<WrittenFile> written = WriteNewFile(
        HeldFolder(FolderOf(first), first),
        [&candidate, &asked](std::size_t attempt) {
            asked = candidate(attempt);
            return asked.empty() ? asked : NameOf(asked);
        },
        content);
    if (written) {
        written->path = asked;
    }
    return written;
}

void RemoveStaleTemporaries(const std::string& folder) {
    try {
        RemoveStaleTemporaries(HeldFolder(folder));
    } catch (const FileCreateError&) {
        // A folder that cannot be opened holds nothing to clear.
    }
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
