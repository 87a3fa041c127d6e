// Builds without an archive library: no file counts as an archive, and none is read.
#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/archive_reader.h"

namespace morvane {

struct ArchiveReader::Library {};

bool ArchivesAreRead() {
    return false;
}

std::string_view ArchiveExtensionOf(std::string_view) {
    return {};
}

ArchiveReader::ArchiveReader(const std::string& path, const CodePage&) : path_(path) {
    throw FileOpenError(FullPathOf(path), "This build reads no archives");
}

ArchiveReader::~ArchiveReader() = default;

std::optional<std::string> ArchiveReader::NextFile() {
    return std::nullopt;
}

std::string ArchiveReader::ReadFile() {
    return {};
}

} // namespace morvane
