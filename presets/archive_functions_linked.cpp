// The archive library reached on Windows: built into the program (a static library made from
// Debian's source, scripts/build-windows-archive.sh), so there is nothing to open.
#include "presets/archive_functions_linked.h"

#include "platform/win32/long_path.h"
#include "platform/win32/wide_text.h"

namespace morvane {

const ArchiveFunctions& TheArchiveFunctions() {
    static const ArchiveFunctions functions = [] {
        ArchiveFunctions linked = LinkedArchiveFunctions();
        linked.supportFilterAll = archive_read_support_filter_all;
        linked.supportFormatAll = archive_read_support_format_all;
        linked.entryPathnameWide = archive_entry_pathname_w;
        linked.openFilenameWide = archive_read_open_filename_w;
        return linked;
    }();
    return functions;
}

int OpenArchivePath(const ArchiveFunctions& functions, archive* reader, const std::string& path) {
    // A wide name reaches every file, whatever its script or its length.
    return functions.openFilenameWide(reader, SystemPath(path).c_str(), std::size_t{1} << 16);
}

// Windows keeps a member's name in UTF-16, which holds every name: it is asked for that.
std::optional<std::string> MemberName(const ArchiveFunctions& functions, archive_entry* entry) {
    const wchar_t* const name = functions.entryPathnameWide(entry);
    return name != nullptr ? std::optional<std::string>(Utf8FromWide(name)) : std::nullopt;
}

// Names come out in UTF-8 through archive_entry_pathname_utf8, which needs no locale here.
MemberNamesInUtf8::MemberNamesInUtf8() = default;
MemberNamesInUtf8::~MemberNamesInUtf8() = default;

} // namespace morvane
