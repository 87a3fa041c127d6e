#include "platform/files.h"

#include "platform/content_comparison.h"
#include "platform/file_errors.h"
#include "platform/held_folder.h"
#include "platform/interruption.h"
#include "platform/ordered_pipeline.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide_text.h"
#include "platform/write_behind.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <windows.h>
#include <winternl.h>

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

// The folder part of a path.
std::wstring FolderOf(const std::wstring& path) {
    const std::size_t last = path.find_last_of(L"\\/:");
    if (last == std::wstring::npos) {
        return L".";
    }
    if (path[last] == L':') {
        return path.substr(0, last + 1);
    }
    return last == 0 ? path.substr(0, 1) : path.substr(0, last);
}

std::string LastErrorText() {
    return SystemErrorText(static_cast<int>(GetLastError()));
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

// Writes what `content` makes, as it makes it.
void WriteAll(HANDLE file, const FileContent& content, const std::string& path) {
    WriteContent(content, [file, &path](std::string_view bytes) { WriteAll(file, bytes, path); });
}

// The volume's serial number and the file's number on it.
std::optional<FileIdentity> FullIdentity(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (!GetFileInformationByHandle(file, &information)) {
        return std::nullopt;
    }
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) |
                            information.nFileIndexLow};
}

// Opens `path` to ask what it is, without reading or writing it.
HANDLE OpenToAsk(const std::string& path, DWORD flags) {
    return CreateFileW(SystemPath(path).c_str(), 0,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
}

// The open file's number on its volume, asked of the file alone: which volume it is on costs
// a round trip to another process under Wine, more than writing a preset. SameFile asks it.
std::optional<FileIdentity> IdentityOfOpen(HANDLE file) {
    struct {
        LARGE_INTEGER indexNumber;
    } internal{};
    IO_STATUS_BLOCK status{};
    if (NtQueryInformationFile(file, &status, &internal, sizeof internal,
                               FileInternalInformation) >= 0) {
        return FileIdentity{0, static_cast<std::uint64_t>(internal.indexNumber.QuadPart)};
    }
    return FullIdentity(file);
}

std::optional<FileIdentity> IdentityOf(const std::string& path, DWORD flags) {
    Handle file(OpenToAsk(path, flags));
    if (!file.valid()) {
        return std::nullopt;
    }
    return IdentityOfOpen(file.get());
}

} // namespace

std::string SystemErrorText(int code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message = length > 0 ? Utf8FromWide({text, length}) : std::string();
    LocalFree(text);
    return message;
}

std::string FullPathOf(const std::string& path) {
    return Utf8FromWide(FullPath(WideFromUtf8(path)));
}

bool FolderExists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(SystemPath(path).c_str());
    return !path.empty() && attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

FileBytes ReadWholeFile(const std::string& path) {
    // Readers may share the file; writers may not while it is read.
    Handle file(CreateFileW(SystemPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        throw FileOpenError(FullPathOf(path), LastErrorText());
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
            throw FileOpenError(FullPathOf(path), LastErrorText());
        }
        if (got == 0) {
            return bytes;
        }
        bytes.Added(got);
    }
}

FileBytes ReadStreamToEnd(const std::string& path) {
    Handle stream(CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!stream.valid()) {
        throw FileOpenError(FullPathOf(path), LastErrorText());
    }
    FileBytes bytes;
    for (;;) {
        if (bytes.Room() == 0) {
            bytes.Grow(bytes.View().size() > 65536 ? bytes.View().size() : 65536);
        }
        const DWORD chunk =
            bytes.Room() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.Room());
        DWORD got = 0;
        if (!ReadFile(stream.get(), bytes.End(), chunk, &got, nullptr)) {
            if (GetLastError() == ERROR_BROKEN_PIPE) {
                return bytes;
            }
            throw FileOpenError(FullPathOf(path), LastErrorText());
        }
        if (got == 0) {
            return bytes;
        }
        bytes.Added(got);
    }
}

namespace {

// The name `path` (UTF-8) as the system's native calls take it: "\??\C:\...", or
// "\??\UNC\server\share\..." for a share.
std::wstring NativeName(const std::string& path) {
    std::wstring full = WideFromUtf8(FullPathOf(path));
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
        full = full.substr(4);
        return L"\\??\\" + full;
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\??\\UNC\\" + full.substr(2);
    }
    return L"\\??\\" + full;
}

// How a file written under a temporary name fared when it was to take its name.
enum class Naming { Named, NameTaken, Unnamed };

// A new file beside the name `path` under a temporary name of this process's, opened with
// `access`, `sharing` and `flags`; its name goes to `temporaryPath`. Throws FileCreateError
// naming `path` when none can be created.
HANDLE CreateTemporaryBeside(const std::string& path, DWORD access, DWORD sharing, DWORD flags,
                             std::wstring& temporaryPath) {
    const std::wstring folder = FolderOf(SystemPath(path));
    LARGE_INTEGER tick{};
    QueryPerformanceCounter(&tick);
    for (unsigned attempt = 0;; ++attempt) {
        temporaryPath = folder + L"\\mrv" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                        std::to_wstring(static_cast<unsigned long long>(tick.QuadPart) + attempt) +
                        L".tmp";
        const HANDLE file = CreateFileW(temporaryPath.c_str(), access, sharing, nullptr, CREATE_NEW,
                                        flags, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return file;
        }
        const DWORD error = GetLastError();
        if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt > 100) {
            temporaryPath.clear();
            throw FileCreateError(FullPathOf(path), SystemErrorText(static_cast<int>(error)));
        }
    }
}

// A file written beside the name `path` under a temporary name, then renamed: for the file
// systems where a file cannot have a second name (PendingFile's way). A process killed while
// it writes leaves the temporary file.
class RenamedFile {
public:
    explicit RenamedFile(const std::string& path)
        : path_(path), file_(CreateTemporaryBeside(path, GENERIC_WRITE, 0, FILE_ATTRIBUTE_NORMAL,
                                                   temporaryPath_)) {}
    RenamedFile(const RenamedFile&) = delete;
    RenamedFile& operator=(const RenamedFile&) = delete;
    ~RenamedFile() {
        if (file_ != INVALID_HANDLE_VALUE) {
            CloseHandle(file_);
        }
        if (!temporaryPath_.empty()) {
            DeleteFileW(temporaryPath_.c_str());
        }
    }

    // Writes the bytes and closes the file; one that replaces another is put on disk first.
    void Write(const FileContent& content, bool replacing) {
        WriteAll(file_, content, path_);
        const HANDLE file = file_;
        file_ = INVALID_HANDLE_VALUE;
        if ((replacing && !FlushFileBuffers(file)) || !CloseHandle(file)) {
            throw StreamWriteError(FullPathOf(path_), LastErrorText());
        }
    }

    Naming TakeName(const std::string& name, bool replace) {
        ThrowIfInterrupted();
        if (!MoveFileExW(temporaryPath_.c_str(), SystemPath(name).c_str(),
                         replace ? MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH : 0)) {
            const DWORD error = GetLastError();
            if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) {
                return Naming::NameTaken;
            }
            throw FileCreateError(FullPathOf(name), SystemErrorText(static_cast<int>(error)));
        }
        temporaryPath_.clear();
        return Naming::Named;
    }

private:
    std::string path_;
    std::wstring temporaryPath_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// A file written beside the name `path` before it takes its name, under a temporary one that
// the system deletes when the file's handle closes, however the process ends (a crash, Task
// Manager, a logoff): the file takes its name as a second link, made only once it is complete,
// and the temporary name goes when the handle closes. No moment leaves a temporary file behind.
class PendingFile {
public:
    explicit PendingFile(const std::string& path)
        : path_(path), file_(CreateTemporaryBeside(path, GENERIC_READ | GENERIC_WRITE | DELETE,
                                                   FILE_SHARE_DELETE, FILE_FLAG_DELETE_ON_CLOSE,
                                                   temporaryPath_)) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { CloseHandle(file_); }

    // Writes the bytes. A file that replaces another is also put on disk before it takes its
    // name, so that the name never holds a cut-off preset after a power loss; a new name needs
    // no such wait, for nothing stood there to lose.
    void Write(const FileContent& content, bool replacing) {
        WriteAll(file_, content, path_);
        if (replacing && !FlushFileBuffers(file_)) {
            throw StreamWriteError(FullPathOf(path_), LastErrorText());
        }
    }

    // Gives the file the name `name` as well, in place of what stands there when `replace` is
    // set. NameTaken when it is not and something stands there; Unnamed when the file system
    // gives no file a second name (FAT32 and exFAT have no links), or refuses it.
    Naming TakeName(const std::string& name, bool replace) {
        ThrowIfInterrupted();
        return Link(name, replace);
    }

    HANDLE Native() const { return file_; }

    // Gives `write` the bytes written, from the first.
    void ReadBack(const std::function<void(std::string_view)>& write) const {
        LARGE_INTEGER start{};
        if (!SetFilePointerEx(file_, start, nullptr, FILE_BEGIN)) {
            throw FileCreateError(FullPathOf(path_), LastErrorText());
        }
        std::vector<char> buffer(std::size_t{1} << 16);
        for (;;) {
            DWORD got = 0;
            if (!ReadFile(file_, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
                throw FileCreateError(FullPathOf(path_), LastErrorText());
            }
            if (got == 0) {
                return;
            }
            write(std::string_view(buffer.data(), got));
        }
    }

    // TakeName without looking for a request to stop.
    Naming Link(const std::string& name, bool replace) {
        const std::wstring target = NativeName(name);
        const std::size_t nameBytes = target.size() * sizeof(wchar_t);
        // The native form of a link's request: whether to replace, a folder the name is
        // relative to (none), and the name.
        struct Link {
            BOOLEAN replaceIfExists;
            HANDLE rootDirectory;
            ULONG fileNameLength;
            WCHAR fileName[1];
        };
        std::vector<unsigned char> buffer(sizeof(Link) + nameBytes);
        auto* const link = reinterpret_cast<Link*>(buffer.data());
        link->replaceIfExists = replace ? TRUE : FALSE;
        link->rootDirectory = nullptr;
        link->fileNameLength = static_cast<ULONG>(nameBytes);
        std::memcpy(link->fileName, target.c_str(), nameBytes + sizeof(wchar_t));
        IO_STATUS_BLOCK status{};
        const NTSTATUS result =
            NtSetInformationFile(file_, &status, link, static_cast<ULONG>(buffer.size()),
                                 static_cast<FILE_INFORMATION_CLASS>(FileLinkInformation));
        if (result < 0) {
            const ULONG error = RtlNtStatusToDosError(result);
            SetLastError(error);
            return !replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
                       ? Naming::NameTaken
                       : Naming::Unnamed;
        }
        return Naming::Named;
    }

private:
    std::string path_;
    // Deleted by the system with the handle: kept only because the file is made under it.
    std::wstring temporaryPath_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

// Writes `content` under the name `path` through a file of the kind `File`, replacing what
// stands there.
template <typename File>
Naming WriteAs(const std::string& path, const FileContent& content, bool replacing) {
    File file(path);
    file.Write(content, replacing);
    return file.TakeName(path, true);
}

// Writes `content` through a file of the kind `File` under the first name `candidate` offers
// that is free, into `written` (none when every name is taken).
template <typename File>
Naming WriteNewAs(const CandidateName& candidate, const FileContent& content,
                  std::optional<WrittenFile>& written) {
    written.reset();
    std::string name = candidate(0);
    File file(name);
    file.Write(content, false);
    for (std::size_t attempt = 1; !name.empty(); name = candidate(attempt++)) {
        const Naming naming = file.TakeName(name, false);
        if (naming == Naming::Named) {
            written = WrittenFile{
                IdentityOf(name, FILE_FLAG_OPEN_REPARSE_POINT).value_or(FileIdentity{}), name};
        }
        if (naming != Naming::NameTaken) {
            return naming;
        }
    }
    return Naming::NameTaken;
}

// Whether a file stands at `path` for a preset to replace; throws FileCreateError when a folder
// or a read-only file stands there, which a preset may not replace.
bool FileToReplaceAt(const std::string& path) {
    const DWORD existing = GetFileAttributesW(SystemPath(path).c_str());
    if (existing == INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    if ((existing & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0) {
        throw FileCreateError(FullPathOf(path), SystemErrorText(ERROR_ACCESS_DENIED));
    }
    return true;
}

} // namespace

FileIdentity WriteWholeFile(const std::string& path, const FileContent& content) {
    ThrowIfInterrupted();
    const bool replacing = FileToReplaceAt(path);
    if (WriteAs<PendingFile>(path, content, replacing) == Naming::Unnamed) {
        WriteAs<RenamedFile>(path, content, replacing);
    }
    return IdentityOf(path, FILE_FLAG_OPEN_REPARSE_POINT).value_or(FileIdentity{});
}

std::optional<WrittenFile> WriteNewFile(const CandidateName& candidate,
                                        const FileContent& content) {
    ThrowIfInterrupted();
    std::optional<WrittenFile> written;
    if (WriteNewAs<PendingFile>(candidate, content, written) == Naming::Unnamed) {
        WriteNewAs<RenamedFile>(candidate, content, written);
    }
    return written;
}

void RemoveStaleTemporaries(const std::string& /*folder*/) {
    // A temporary file is deleted by the system when its process ends, however it ends: none
    // is left to clear away.
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
    return IdentityOf(path, 0);
}

bool NothingAt(const std::string& path) {
    if (GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES) {
        return false;
    }
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool SameFile(const std::string& a, const std::string& b) {
    Handle first(OpenToAsk(a, 0));
    Handle second(OpenToAsk(b, 0));
    if (!first.valid() || !second.valid()) {
        return false;
    }
    const std::optional<FileIdentity> identity = FullIdentity(first.get());
    return identity && identity == FullIdentity(second.get());
}

std::optional<FileIdentity> IdentityOfEntry(const std::string& path) {
    return IdentityOf(path, FILE_FLAG_OPEN_REPARSE_POINT);
}

void CreateFolders(const std::string& folder) {
    const std::wstring wide = WideFromUtf8(folder);
    for (std::size_t end = wide.find_first_of(L"\\/", 1);;
         end = wide.find_first_of(L"\\/", end + 1)) {
        const std::wstring step = wide.substr(0, end);
        if (!step.empty() && step.back() != L':' && step.back() != L'\\' && step.back() != L'/') {
            const DWORD attributes = GetFileAttributesW(SystemPath(Utf8FromWide(step)).c_str());
            const std::string shown = FullPathOf(Utf8FromWide(step));
            if (attributes != INVALID_FILE_ATTRIBUTES) {
                if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    throw FolderCreateError(shown, "A file, not a folder, is there");
                }
            } else if (!CreateDirectoryW(SystemPath(Utf8FromWide(step)).c_str(), nullptr) &&
                       GetLastError() != ERROR_ALREADY_EXISTS) {
                throw FolderCreateError(shown, LastErrorText());
            }
        }
        if (end == std::wstring::npos) {
            return;
        }
    }
}

void CreateFoldersFor(const std::string& path) {
    const std::wstring folder = FolderOf(WideFromUtf8(path));
    // Each folder on the way, from the outermost; those that exist already are passed.
    for (std::size_t end = folder.find_first_of(L"\\/", 1);;
         end = folder.find_first_of(L"\\/", end + 1)) {
        const std::wstring step = folder.substr(0, end);
        if (!step.empty() && step.back() != L':' &&
            !CreateDirectoryW(SystemPath(step).c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            const DWORD error = GetLastError();
            const DWORD attributes = GetFileAttributesW(SystemPath(step).c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES ||
                (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                throw FileCreateError(FullPathOf(path), SystemErrorText(static_cast<int>(error)));
            }
        }
        if (end == std::wstring::npos) {
            return;
        }
    }
}

// Each held folder keeps the handle of the folder it was entered from, so that no folder on the
// way from the one the user named can be renamed or removed while a file is written below it.
struct HeldFolder::Handle {
    Handle(HANDLE folder, std::shared_ptr<const Handle> outer)
        : handle(folder), parent(std::move(outer)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { CloseHandle(handle); }
    const HANDLE handle;
    const std::shared_ptr<const Handle> parent;
};

namespace {

// Opens the folder `path` to hold it: others may read and write in it, none may delete or
// rename it meanwhile. `flags` may ask not to follow a link. Returns the handle, or
// INVALID_HANDLE_VALUE with the system's error set; `attributes` gets what the folder is.
HANDLE OpenToHold(const std::string& path, DWORD flags, DWORD& attributes) {
    const HANDLE folder = CreateFileW(SystemPath(path).c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS | flags, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    attributes = folder != INVALID_HANDLE_VALUE && GetFileInformationByHandle(folder, &information)
                     ? information.dwFileAttributes
                     : 0;
    return folder;
}

} // namespace

HeldFolder::HeldFolder(std::shared_ptr<const Handle> handle, std::string path)
    : handle_(std::move(handle)), path_(std::move(path)) {}

HeldFolder::HeldFolder(const std::string& path, const std::string& shownOnFailure) : path_(path) {
    DWORD attributes = 0;
    const HANDLE folder = OpenToHold(path.empty() ? "." : path, 0, attributes);
    if (folder == INVALID_HANDLE_VALUE || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        const DWORD error =
            folder == INVALID_HANDLE_VALUE ? GetLastError() : DWORD{ERROR_DIRECTORY};
        if (folder != INVALID_HANDLE_VALUE) {
            CloseHandle(folder);
        }
        throw FileCreateError(FullPathOf(shownOnFailure.empty() ? path : shownOnFailure),
                              SystemErrorText(static_cast<int>(error)));
    }
    handle_ = std::make_shared<const Handle>(folder, nullptr);
}

std::string HeldFolder::PathOf(const std::string& name) const {
    if (path_.empty()) {
        return name;
    }
    const char last = path_.back();
    return last == '\\' || last == '/' || last == ':' ? path_ + name : path_ + "\\" + name;
}

HeldFolder HeldFolder::Inside(const std::string& relative) const {
    HeldFolder reached = *this;
    for (std::size_t start = 0; start < relative.size();) {
        std::size_t end = relative.find_first_of("\\/", start);
        end = end == std::string::npos ? relative.size() : end;
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        const std::string path = reached.PathOf(part);
        if (part == ".." || (!CreateDirectoryW(SystemPath(path).c_str(), nullptr) &&
                             GetLastError() != ERROR_ALREADY_EXISTS)) {
            throw FileCreateError(FullPathOf(path), part == ".."
                                                        ? SystemErrorText(ERROR_ACCESS_DENIED)
                                                        : LastErrorText());
        }
        // A junction or a symbolic link to a folder is not entered.
        DWORD attributes = 0;
        const HANDLE inner = OpenToHold(path, FILE_FLAG_OPEN_REPARSE_POINT, attributes);
        if (inner == INVALID_HANDLE_VALUE) {
            throw FileCreateError(FullPathOf(path), LastErrorText());
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
            (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            CloseHandle(inner);
            throw FileCreateError(FullPathOf(path),
                                  "A link, which is not followed inside the destination folder");
        }
        reached = HeldFolder(std::make_shared<const Handle>(inner, reached.handle_), path);
    }
    return reached;
}

FileIdentity WriteWholeFile(const HeldFolder& folder, const std::string& name,
                            const FileContent& content) {
    return WriteWholeFile(folder.PathOf(name), content);
}

std::optional<WrittenFile> WriteNewFile(const HeldFolder& folder, const CandidateName& candidate,
                                        const FileContent& content) {
    return WriteNewFile(
        [&folder, &candidate](std::size_t attempt) {
            const std::string name = candidate(attempt);
            return name.empty() ? name : folder.PathOf(name);
        },
        content);
}

std::optional<FileIdentity> IdentityOfEntry(const HeldFolder& folder, const std::string& name) {
    return IdentityOfEntry(folder.PathOf(name));
}

// A file that waits to replace another: written, open under a temporary name the system
// deletes with its handle, so nothing is left however the program ends.
struct ReplacementGroup::Entry {
    std::unique_ptr<PendingFile> file;
    std::string path;
};

ReplacementGroup::ReplacementGroup() = default;
ReplacementGroup::~ReplacementGroup() = default;

std::size_t ReplacementGroup::Waiting() const {
    return waiting_.size();
}

namespace {

// The plain file at `path`, when it holds exactly what `content` makes: a batch run again over
// its own outputs finds most of them already as they would be written, and leaves them be
// rather than write, flush and link a copy. None when anything else stands there (a link, a
// folder), or it cannot be read.
std::optional<FileIdentity> FileAlreadyHolding(const std::string& path,
                                               const FileContent& content) {
    const Handle file(
        CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!file.valid() || !GetFileInformationByHandle(file.get(), &information) ||
        (information.dwFileAttributes &
         (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0 ||
        information.nFileSizeHigh != 0 || information.nFileSizeLow > kLargestFileCompared) {
        return std::nullopt;
    }
    std::string bytes(information.nFileSizeLow, '\0');
    std::size_t read = 0;
    while (read < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file.get(), bytes.data() + read, static_cast<DWORD>(bytes.size() - read),
                      &got, nullptr) ||
            got == 0) {
            return std::nullopt;
        }
        read += got;
    }
    return ContentMakes(content, bytes) ? IdentityOfOpen(file.get()) : std::nullopt;
}

} // namespace

ReplacementGroup::Staged ReplacementGroup::Stage(const HeldFolder& folder, const std::string& name,
                                                 const FileContent& content) {
    ThrowIfInterrupted();
    const std::string path = folder.PathOf(name);
    if (!FileToReplaceAt(path)) {
        return {WriteWholeFile(path, content), false};
    }
    if (const auto same = FileAlreadyHolding(path, content)) {
        return {*same, false};
    }
    auto file = std::make_unique<PendingFile>(path);
    file->Write(content, false);
    LARGE_INTEGER size{};
    GetFileSizeEx(file->Native(), &size);
    const FileIdentity identity = IdentityOfOpen(file->Native()).value_or(FileIdentity{});
    waiting_.reserve(waiting_.size() + 1);
    waiting_.push_back({std::move(file), path});
    waitingBytes_ += static_cast<std::size_t>(size.QuadPart);
    return {identity, true};
}

std::vector<std::exception_ptr> ReplacementGroup::Commit() {
    // Windows gives a program no flush of a whole volume (that needs an administrator): the
    // files are flushed each, but many at once, which the file system serves together.
    constexpr std::size_t kFlushingThreads = 8;
    std::vector<std::string> flushFailures;
    {
        OrderedPipeline<std::size_t, std::string> flushing(
            std::min(kFlushingThreads, std::max<std::size_t>(waiting_.size(), 1)),
            std::max<std::size_t>(waiting_.size(), 1), [this](std::size_t index) {
                return FlushFileBuffers(waiting_[index].file->Native()) ? std::string()
                                                                        : LastErrorText();
            });
        for (std::size_t i = 0; i < waiting_.size(); ++i) {
            flushing.Push(i);
        }
        for (std::size_t i = 0; i < waiting_.size(); ++i) {
            flushFailures.push_back(flushing.Take());
        }
    }
    std::vector<std::exception_ptr> failures(waiting_.size());
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        Entry& entry = waiting_[i];
        if (!flushFailures[i].empty()) {
            failures[i] =
                std::make_exception_ptr(StreamWriteError(FullPathOf(entry.path), flushFailures[i]));
        } else if (entry.file->Link(entry.path, true) != Naming::Named) {
            // A file system without second names (FAT32, exFAT): the bytes go through a file
            // renamed into place, as WriteWholeFile writes there.
            try {
                WriteAs<RenamedFile>(
                    entry.path, [&entry](const auto& write) { entry.file->ReadBack(write); }, true);
            } catch (const FileError&) {
                failures[i] = std::current_exception();
            }
        }
        entry.file.reset();
    }
    waiting_.clear();
    waitingBytes_ = 0;
    return failures;
}

void RemoveStaleTemporaries(const HeldFolder& /*folder*/) {
    // As for a folder named by its path: the system removes what a process leaves.
}

void CreateFoldersInside(const std::string& base, const std::string& relative) {
    HeldFolder(base).Inside(relative);
}

} // namespace morvane
