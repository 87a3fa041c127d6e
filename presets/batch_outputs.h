#pragma once

#include "platform/files.h"
#include "platform/held_folder.h"

#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// Where one output of a batch goes: a folder of the destination's tree ("" for the
// destination folder itself, parted by the system's delimiter), the file's name in it, and its
// path for messages.
struct OutputPlace {
    std::string relativeFolder;
    std::string name;
    std::string path;
};

// The destination folder as a batch sees it: what stands at an output's name, and the writing
// of an output. A real run writes (BatchFolderOutputs); a dry run only plans, answering later
// questions as if it had written (PlannedOutputs), so both take the same decisions.
class BatchOutputs {
public:
    virtual ~BatchOutputs() = default;

    // What stands at the place now (a link itself, not what it leads to); none when nothing.
    virtual std::optional<FileIdentity> EntryAt(const OutputPlace& place) = 0;
    // Whether the paths `a` and `b` lead to one file, asked in full.
    virtual bool SameFile(const std::string& a, const std::string& b) = 0;
    // Writes the output in place of what stands there (WriteWholeFile), or, where a file
    // stands, for it: such an output waits for CommitReplacements to take its name, and until
    // then stands at the place for the questions above.
    virtual ReplacementGroup::Staged Replace(const OutputPlace& place,
                                             const FileContent& content) = 0;
    // How many outputs wait, and their bytes.
    virtual std::size_t WaitingReplacements() const = 0;
    virtual std::size_t WaitingBytes() const = 0;
    // Gives each waiting output its name, in order: for each, none or its failure.
    virtual std::vector<std::exception_ptr> CommitReplacements() = 0;
    // Writes the output under the first of `candidate`'s names (names in the place's folder)
    // that is free, never replacing anything (WriteNewFile); none when every name is taken.
    virtual std::optional<WrittenFile> WriteNew(const OutputPlace& place,
                                                const CandidateName& candidate,
                                                const FileContent& content) = 0;
};

// The outputs written into the destination folder, held open for the whole batch: each folder
// of its tree is made (never through a link) and held the first time an output goes there, and
// what a killed run left in it is cleared, so that every file lands inside the destination
// however its folders are changed meanwhile.
class BatchFolderOutputs : public BatchOutputs {
public:
    // Throws FileCreateError when the destination folder cannot be opened.
    explicit BatchFolderOutputs(const std::string& destinationFolder);

    std::optional<FileIdentity> EntryAt(const OutputPlace& place) override;
    bool SameFile(const std::string& a, const std::string& b) override;
    ReplacementGroup::Staged Replace(const OutputPlace& place, const FileContent& content) override;
    std::size_t WaitingReplacements() const override { return replacements_.Waiting(); }
    std::size_t WaitingBytes() const override { return replacements_.WaitingBytes(); }
    std::vector<std::exception_ptr> CommitReplacements() override;
    std::optional<WrittenFile> WriteNew(const OutputPlace& place, const CandidateName& candidate,
                                        const FileContent& content) override;

private:
    // The folder of the place, made and held; throws FileCreateError when it cannot be (and
    // tries again for the next output that goes there).
    const HeldFolder& FolderOf(const OutputPlace& place);

    HeldFolder destination_;
    std::map<std::string, HeldFolder> folders_;
    // Last: its waiting files are removed while their folders are still held.
    ReplacementGroup replacements_;
    // The waiting outputs by path.
    std::map<std::string, FileIdentity> waiting_;
};

// A dry run's outputs: nothing is written, and each output planned stands, for the questions
// that follow, where it would have been written.
class PlannedOutputs : public BatchOutputs {
public:
    std::optional<FileIdentity> EntryAt(const OutputPlace& place) override;
    bool SameFile(const std::string& a, const std::string& b) override;
    ReplacementGroup::Staged Replace(const OutputPlace& place, const FileContent& content) override;
    std::size_t WaitingReplacements() const override { return 0; }
    std::size_t WaitingBytes() const override { return 0; }
    std::vector<std::exception_ptr> CommitReplacements() override { return {}; }
    std::optional<WrittenFile> WriteNew(const OutputPlace& place, const CandidateName& candidate,
                                        const FileContent& content) override;

private:
    FileIdentity Plan(const std::string& path);

    // The planned outputs by path, each with an identity no file on disk has.
    std::map<std::string, FileIdentity> planned_;
};

} // namespace morvane
