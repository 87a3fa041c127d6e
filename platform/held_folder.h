#pragma once

#include "platform/files.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// A folder held open while files are written into it, so that what its path leads to cannot
// change under a run. On POSIX systems every name is reached through the folder's descriptor,
// never through its path again: a folder renamed away and a link put in its place is not
// followed. On Windows the folder, and every folder on the way to it that this program made or
// entered, is held open without leave to delete, so none of them can be renamed, removed or
// replaced by a link while it is held, and names are reached by path.
//
// A value: copies share the one open folder, which closes with the last of them.
class HeldFolder {
public:
    // Opens the folder at `path` (a link naming it is followed: it is the folder the user
    // named). Throws FileCreateError naming the folder, or `shownOnFailure` where given (the
    // file to be written in it, say), when it cannot be opened.
    explicit HeldFolder(const std::string& path, const std::string& shownOnFailure = {});

    // The folder `relative` inside this one (its parts parted by the system's delimiter), each
    // part made where it is missing and none entered through a link: a link planted in the
    // folder cannot lead what is written there elsewhere. Throws FileCreateError naming the
    // folder that cannot be made or entered.
    HeldFolder Inside(const std::string& relative) const;

    // The folder's path, for messages and for the names of what is written in it.
    const std::string& Path() const { return path_; }
    // The path of the entry `name` in the folder.
    std::string PathOf(const std::string& name) const;

    // The system's handle of the open folder, for the functions below.
    struct Handle;
    const Handle& Native() const { return *handle_; }

private:
    HeldFolder(std::shared_ptr<const Handle> handle, std::string path);

    std::shared_ptr<const Handle> handle_;
    std::string path_;
};

// WriteWholeFile into the held folder: replaces or creates its file `name`.
FileIdentity WriteWholeFile(const HeldFolder& folder, const std::string& name,
                            const FileContent& content);

// WriteNewFile into the held folder: the candidates are names in it, and the file written is
// named by its path (HeldFolder::PathOf).
std::optional<WrittenFile> WriteNewFile(const HeldFolder& folder, const CandidateName& candidate,
                                        const FileContent& content);

// The entry `name` in the held folder itself (a link, not what it leads to); none when there
// is no such entry.
std::optional<FileIdentity> IdentityOfEntry(const HeldFolder& folder, const std::string& name);

// RemoveStaleTemporaries for the held folder.
void RemoveStaleTemporaries(const HeldFolder& folder);

// Files written into held folders that replace others a group at a time. A file with nothing
// at its name takes it at once, as WriteWholeFile gives it. A file already holding exactly the
// bytes (a batch run again over its own outputs) is left as it is: its name already holds the
// new file, and nothing is written. One that replaces a file is written
// whole beside it and waits; Commit puts every waiting file on disk together, with one flush of
// the file system where the system has one, and only then gives each its name in place of the
// old. After a crash or a power cut each name holds the old file or the whole new one, as with
// WriteWholeFile, at the cost of a flush a group rather than a flush a file.
class ReplacementGroup {
public:
    ReplacementGroup();
    ReplacementGroup(const ReplacementGroup&) = delete;
    ReplacementGroup& operator=(const ReplacementGroup&) = delete;
    // Files still waiting are removed unwritten; the files they were to replace stay.
    ~ReplacementGroup();

    struct Staged {
        FileIdentity identity;
        // The file waits for Commit to take its name.
        bool waiting = false;
    };
    // Writes `content` as the file `name` in `folder`, or for it. Throws as WriteWholeFile does.
    Staged Stage(const HeldFolder& folder, const std::string& name, const FileContent& content);
    // How many files wait, and their bytes.
    std::size_t Waiting() const;
    std::size_t WaitingBytes() const { return waitingBytes_; }
    // Gives each waiting file its name, in the order they were staged: for each, none when it
    // took its name, else its failure (a FileError naming it), in which case its old file stays.
    std::vector<std::exception_ptr> Commit();

private:
    struct Entry;
    std::vector<Entry> waiting_;
    std::size_t waitingBytes_ = 0;
};

} // namespace morvane
