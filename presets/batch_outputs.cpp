/*
 * Carries out a batch's outputs in two ways behind one interface. BatchFolderOutputs writes
 * through folders it holds open, and remembers by path the replacements that still wait for their
 * names; PlannedOutputs writes nothing and remembers what it would have written. In both, EntryAt
 * looks at that memory before the disk, so a later output sees the earlier ones.
 * CommitReplacements ends the waiting, after which the disk answers again.
 */
#include "presets/batch_outputs.h"

#include "engine/text/path.h"
#include "platform/file_errors.h"
#include "platform/interruption.h"
#include "presets/preset_files.h"

#include <limits>

namespace morvane {
namespace {

// The path of `name` in the place's folder.
std::string PathBeside(const OutputPlace& place, const std::string& name) {
    // Cuts only the file name off, so the delimiter stays: "out/Warm.xmp" with the name "Cool.xmp"
    // gives "out/Cool.xmp".
    const std::string folder = place.path.substr(
        0,
        place.path.size() - FileNameOf(place.path, NativePathStyle(), FileNameCodePage()).size());
    return folder + name;
}

} // namespace

BatchFolderOutputs::BatchFolderOutputs(const std::string& destinationFolder)
    : destination_(destinationFolder) {}

// The reference stays good while other folders are added, as a std::map does not move its
// elements. A folder is stored only once it is made and cleared, so a throw on the way leaves
// nothing behind and the next output there starts afresh. Clearing comes before this batch's first
// write into the folder.
const HeldFolder& BatchFolderOutputs::FolderOf(const OutputPlace& place) {
    if (const auto held = folders_.find(place.relativeFolder); held != folders_.end()) {
        return held->second;
    }
    HeldFolder folder = destination_.Inside(place.relativeFolder);
    RemoveStaleTemporaries(folder);
    return folders_.emplace(place.relativeFolder, std::move(folder)).first->second;
}

std::optional<FileIdentity> BatchFolderOutputs::EntryAt(const OutputPlace& place) {
    // A waiting output does not have its name yet, so the disk would still show the file it is to
    // replace.
    if (const auto waiting = waiting_.find(place.path); waiting != waiting_.end()) {
        return waiting->second;
    }
    if (const auto held = folders_.find(place.relativeFolder); held != folders_.end()) {
        return IdentityOfEntry(held->second, place.name);
    }
    // A folder not made yet: asked by path, for nothing is written before it is held.
    return IdentityOfEntry(place.path);
}

bool BatchFolderOutputs::SameFile(const std::string& a, const std::string& b) {
    // Qualified, or the member would call itself without end.
    return morvane::SameFile(a, b);
}

ReplacementGroup::Staged BatchFolderOutputs::Replace(const OutputPlace& place,
                                                     const FileContent& content) {
    const ReplacementGroup::Staged staged =
        replacements_.Stage(FolderOf(place), place.name, content);
    if (staged.waiting) {
        waiting_[place.path] = staged.identity;
    }
    return staged;
}

std::vector<std::exception_ptr> BatchFolderOutputs::CommitReplacements() {
    // Emptied first, so that from here on EntryAt reports what the commit really left on disk.
    waiting_.clear();
    return replacements_.Commit();
}

std::optional<WrittenFile> BatchFolderOutputs::WriteNew(const OutputPlace& place,
                                                        const CandidateName& candidate,
                                                        const FileContent& content) {
    return WriteNewFile(FolderOf(place), candidate, content);
}

FileIdentity PlannedOutputs::Plan(const std::string& path) {
    // Numbers counted down from the largest: no file system gives a file such a number.
    const FileIdentity identity{std::numeric_limits<std::uint64_t>::max(),
                                std::numeric_limits<std::uint64_t>::max() - planned_.size()};
    planned_[path] = identity;
    return identity;
}

std::optional<FileIdentity> PlannedOutputs::EntryAt(const OutputPlace& place) {
    if (const auto planned = planned_.find(place.path); planned != planned_.end()) {
        return planned->second;
    }
    return IdentityOfEntry(place.path);
}

bool PlannedOutputs::SameFile(const std::string& a, const std::string& b) {
    const auto first = planned_.find(a);
    const auto second = planned_.find(b);
    if (first != planned_.end() || second != planned_.end()) {
        // Two planned paths are compared by their planned identities. With just one of them
        // planned, the answer is no, and the disk is not asked.
        return first != planned_.end() && second != planned_.end() &&
               first->second == second->second;
    }
    return morvane::SameFile(a, b);
}

ReplacementGroup::Staged PlannedOutputs::Replace(const OutputPlace& place,
                                                 const FileContent& /*content*/) {
    // Never waiting: a dry run has nothing to commit, and the planned entry stands at once.
    return {Plan(place.path), false};
}

std::optional<WrittenFile> PlannedOutputs::WriteNew(const OutputPlace& place,
                                                    const CandidateName& candidate,
                                                    const FileContent& /*content*/) {
    for (std::size_t attempt = 0;; ++attempt) {
        ThrowIfInterrupted();
        const std::string name = candidate(attempt);
        if (name.empty()) {
            return std::nullopt;
        }
        const std::string path = PathBeside(place, name);
        // A name planned earlier is still free on disk, so it must be passed over here, as a real
        // run would find it taken.
        if (planned_.contains(path)) {
            continue;
        }
        if (NothingAt(path)) {
            return WrittenFile{Plan(path), path};
        }
        // Something stands here when an identity comes back, and the loop tries the next name.
        if (!IdentityOfEntry(path)) {
            // Neither free nor taken: a name the system cannot hold (one too long, say).
            throw FileCreateError(FullPathOf(path), "not a name this folder can hold");
        }
    }
}

} // namespace morvane
