// The archive library reached on Windows: built into the program (a static library made from
// Debian's source, scripts/build-windows-archive.sh), so there is nothing to open.
#include "platform/win32/long_path.h"
#include "platform/win32/wide_text.h"
#include "presets/archive_functions.h"

namespace morvane {

const ArchiveFunctions& TheArchiveFunctions() {
    static const ArchiveFunctions functions{
        .readNew = archive_read_new,
        .readFree = archive_read_free,
        .supportFilterAll = archive_read_support_filter_all,
        .supportFormatAll = archive_read_support_format_all,
        .setOptions = archive_read_set_options,
        .nextHeader = archive_read_next_header,
        .readData = archive_read_data,
        .errorString = archive_error_string,
        .entryFiletype = archive_entry_filetype,
        .entryPathname = archive_entry_pathname,
        .entryPathnameUtf8 = archive_entry_pathname_utf8,
        .entryPathnameWide = archive_entry_pathname_w,
        .entrySize = archive_entry_size,
        .format = archive_format,
        .openFilename = nullptr,
        .openFilenameWide = archive_read_open_filename_w,
        .failure = {},
    };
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
