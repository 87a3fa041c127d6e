#pragma once

#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/batch_outputs.h"

#include <map>
#include <optional>
#include <string>

namespace morvane {

// A conversion turned down before anything was written: its output would have replaced the
// preset being converted, or a file the same run wrote from another preset.
class DestinationRefused : public FileError {
public:
    using FileError::FileError;
};

// The files one batch has written (or, in a dry run, would write), so that it never writes
// over the preset it is converting, nor over what it wrote from another preset (two presets of
// one name in two folders, or names equal but for case where the file system ignores case).
class DestinationGuard {
public:
    // `outputs` answers what stands where; it outlives the guard.
    explicit DestinationGuard(BatchOutputs& outputs) : outputs_(outputs) {}

    // Throws DestinationRefused, naming both files, when the output at `place` would replace
    // `source` itself or a file this batch wrote from another source. `there` is what the
    // place holds now (BatchOutputs::EntryAt), asked once by the caller.
    void Check(const std::string& source, const OutputPlace& place,
               const std::optional<FileIdentity>& there) const;
    // Records that the file `written`, at `place`, now holds what `source` became.
    void Record(const std::string& source, const OutputPlace& place, const FileIdentity& written);

private:
    struct Written {
        std::string source;
        OutputPlace place;
    };
    BatchOutputs& outputs_;
    // By the identity of the file written, which tells two names of one file apart (names
    // equal but for case, where the file system ignores case); its place tells a file of ours
    // from another the file system gave the same number once ours was gone.
    std::map<FileIdentity, Written> written_;
};

} // namespace morvane
