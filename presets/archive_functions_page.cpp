// The archive library reached in the page's WebAssembly: built into the engine (a static
// library made from Debian's source, scripts/build-web-libraries.sh), so there is nothing to
// open.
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
        .entryPathnameWide = nullptr,
        .entrySize = archive_entry_size,
        .format = archive_format,
        .openFilename = archive_read_open_filename,
        .openFilenameWide = nullptr,
        .failure = {},
    };
    return functions;
}

} // namespace morvane
