#pragma once

#include "engine/text/code_page.h"
#include "platform/file_errors.h"
#include "presets/zip_stored_names.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The ending of `path` that marks an archive this build reads (.zip, .7z, .rar, .tar, .tar.gz
// or .tgz, in any case), as `path` writes it; empty for any other path.
std::string_view ArchiveExtensionOf(std::string_view path);

// The largest archive member read: presets hold kilobytes; a member past this size (a "zip
// bomb" of gigabytes, say) is that member's failure rather than the whole memory's.
inline constexpr std::size_t kLargestMember = std::size_t{256} << 20;

// A member of an archive whose name cannot be read in the code page it is in: that member's
// failure; the archive's other members can still be read.
class UnreadableMemberName : public FileOpenError {
public:
    using FileOpenError::FileOpenError;
};

// The files of an archive, one after the other, read in place without unpacking anything to
// disk. A member's name is its path inside the archive with "/" between folders, in UTF-8:
// decoded as the archive says (a zip's UTF-8 flag, whose names are kept byte for byte), else
// by `codePage` when that is Chinese (GBK), else as the system would.
class ArchiveReader {
public:
    // Throws FileOpenError naming the archive when it cannot be opened or read.
    ArchiveReader(const std::string& path, const CodePage& codePage);
    ArchiveReader(const ArchiveReader&) = delete;
    ArchiveReader& operator=(const ArchiveReader&) = delete;
    ~ArchiveReader();

    // The next regular file's name, or none at the end. Throws FileOpenError for a damaged
    // archive, UnreadableMemberName for a name that cannot be decoded (the next call goes on
    // with the member after it).
    std::optional<std::string> NextFile();
    // The bytes of the file NextFile last named. Throws FileOpenError for a damaged archive or
    // a member larger than kLargestMember, Interrupted when a request to stop came.
    std::string ReadFile();

private:
    // The zip's own name for the member the library reads next, if it has one.
    std::optional<StoredZipName> NextStoredName();

    struct Library;
    std::string path_;
    // Names a zip does not mark as UTF-8 are read in it, where the library could not.
    bool namesInChinese936_ = false;
    std::unique_ptr<Library> library_;
    std::vector<std::optional<StoredZipName>> storedNames_;
    std::size_t storedNamesRead_ = 0;
};

} // namespace morvane
