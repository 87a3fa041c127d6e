#pragma once

#include "platform/file_bytes.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// File access as the preset files need it: whole files, byte for byte, with the system's own
// reasons in the error messages. Paths are byte strings in the system's 8-bit encoding.
namespace morvane {

// The whole content of a file. Throws FileOpenError naming the full path when the file
// cannot be opened or read (a folder counts as a file that cannot be opened).
FileBytes ReadWholeFile(const std::string& path);

// Everything a readable file or stream yields until its end: a regular file, a pipe, a
// terminal, /dev/stdin, a process substitution. For lists the user hands over, never for
// presets (a stream could run forever). Throws FileOpenError naming the full path.
FileBytes ReadStreamToEnd(const std::string& path);

// Which file a path leads to, the same for every path to it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// A file's bytes, made as they are written: handed to `write` in order, a piece at a time.
// It may be asked for them more than once (a write that has to start again asks again).
using FileContent = std::function<void(const std::function<void(std::string_view)>& write)>;

// Replaces the file at `path` with `content`, or creates it. The bytes are written to a file
// without a name (where the system has them) or with a temporary one beside it, which takes the
// name in one step once complete (flushed to disk first when it replaces a file), so no name
// ever holds a half-written file; a failure or an interruption removes the temporary file. A
// symbolic link at `path` is replaced itself, its target left alone. A replaced file keeps its
// permissions (less set-user-ID and set-group-ID) and, for the superuser, its owner and group.
// Throws FileCreateError naming the full path when the file cannot be created or may not be
// replaced, StreamWriteError on a short write, Interrupted when a request to stop came. Returns the
// identity of the file written. Whatever `content` throws is passed on, the file unwritten.
FileIdentity WriteWholeFile(const std::string& path, const FileContent& content);

// The same, for bytes already made.
inline FileIdentity WriteWholeFile(const std::string& path, std::string_view bytes) {
    return WriteWholeFile(path, [bytes](const auto& write) { write(bytes); });
}

// A file written under a name of its own: which file, and the name it took.
struct WrittenFile {
    FileIdentity identity;
    std::string path;
};

// The names a new file may take, in order of preference: the name for attempt 0, 1, 2, ...; an
// empty name when there is none left to try. All lie in one folder.
using CandidateName = std::function<std::string(std::size_t attempt)>;

// Writes `content`, made once, as WriteWholeFile does, into a new file that takes the first
// candidate name at which nothing stands, never replacing anything: the name is taken in one
// step that fails if another took it first, so two runs at once never lose a file. Returns
// none when every candidate is taken. Throws as WriteWholeFile does, FileCreateError for a
// candidate that cannot be a name (one too long, say).
std::optional<WrittenFile> WriteNewFile(const CandidateName& candidate, const FileContent& content);

// Removes the temporary files an earlier run that was killed while replacing a file left in
// `folder` (their process is gone); what cannot be removed is left as it is.
void RemoveStaleTemporaries(const std::string& folder);

// The file `path` leads to, following symbolic links; none when nothing is there.
std::optional<FileIdentity> IdentityOfFile(const std::string& path);

// True when the file system says nothing at all is named `path` (as opposed to a path it
// cannot look into, or one too long to ask about).
bool NothingAt(const std::string& path);

// The entry named `path` itself (a symbolic link, not what it leads to); none when there is
// no such entry.
std::optional<FileIdentity> IdentityOfEntry(const std::string& path);

// Whether `a` and `b` lead to one file, asked in full. The identities above are cheap to ask
// and so may leave something out (on Windows, which volume: asking costs more than writing a
// preset under Wine); two equal identities are confirmed here before anything is refused.
bool SameFile(const std::string& a, const std::string& b);

// Creates the folder `folder` and those on the way to it that do not exist yet. Throws
// FolderCreateError naming the first that cannot be made, with the real cause: a file standing
// where a folder should, a link that leads nowhere, or the system's reason.
void CreateFolders(const std::string& folder);

// Creates the folders on the way to the file `path` that do not exist yet. Throws
// FileCreateError naming `path` when one cannot be created.
void CreateFoldersFor(const std::string& path);

// Creates the folders of `relative` (parted by the system's delimiter) inside `base`, one in
// the other, that do not exist yet, never following a symbolic link on the way: a link planted
// inside `base` cannot lead what is written there elsewhere. Throws FileCreateError naming the
// folder that cannot be created or entered.
void CreateFoldersInside(const std::string& base, const std::string& relative);

// True when the file system reports the path as a folder. Empty text is no folder.
bool FolderExists(const std::string& path);

// The path made absolute against the current folder, as the system would expand it.
std::string FullPathOf(const std::string& path);

// The system's text for an error code of its file functions.
std::string SystemErrorText(int code);

} // namespace morvane
