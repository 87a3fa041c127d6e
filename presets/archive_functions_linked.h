#pragma once

#include "presets/archive_functions.h"

namespace morvane {

// The archive library's functions where the library is built into the program (Windows, the
// page): those every build calls alike. Which formats and filters are read, how an archive is
// opened and how a member's name is asked for are each build's own, and left empty here.
inline ArchiveFunctions LinkedArchiveFunctions() {
    ArchiveFunctions functions;
    functions.readNew = archive_read_new;
    functions.readFree = archive_read_free;
    functions.setOptions = archive_read_set_options;
    functions.nextHeader = archive_read_next_header;
    functions.readData = archive_read_data;
    functions.errorString = archive_error_string;
    functions.entryFiletype = archive_entry_filetype;
    functions.entryPathname = archive_entry_pathname;
    functions.entryPathnameUtf8 = archive_entry_pathname_utf8;
    functions.entrySize = archive_entry_size;
    functions.format = archive_format;
    return functions;
}

} // namespace morvane
