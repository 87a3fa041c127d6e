#pragma once

#include "platform/file_errors.h"
#include "platform/files.h"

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

// The files one run of conversions has written, so that the run never writes over the preset
// it is converting, nor over what it wrote from another preset (two presets of one name in two
// folders, or names equal but for case where the file system ignores case).
class DestinationGuard {
public:
    // Throws DestinationRefused, naming both files, when `destination` is `source` itself or a
    // file this run wrote from another source. `there` is what the destination name holds
    // now (IdentityOfEntry), asked once by the caller.
    void Check(const std::string& source, const std::string& destination,
               const std::optional<FileIdentity>& there) const;
    // Records that the file `written`, named `destination`, now holds what `source` became.
    void Record(const std::string& source, const std::string& destination,
                const FileIdentity& written);

private:
    struct Written {
        std::string source;
        std::string destination;
    };
    // By the identity of the file written, which tells two names of one file apart (names
    // equal but for case, where the file system ignores case); its name tells a file of ours
    // from another the file system gave the same number once ours was gone.
    std::map<FileIdentity, Written> written_;
};

} // namespace morvane
