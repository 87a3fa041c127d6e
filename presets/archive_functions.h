#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <optional>
#include <string>

// The archive library's functions this program calls, reached as the build has the library:
// opened at the first archive on Linux and macOS, linked in on Windows.
namespace morvane {

struct ArchiveFunctions {
    decltype(&archive_read_new) readNew = nullptr;
    decltype(&archive_read_free) readFree = nullptr;
    decltype(&archive_read_support_filter_all) supportFilterAll = nullptr;
    decltype(&archive_read_support_format_all) supportFormatAll = nullptr;
    decltype(&archive_read_set_options) setOptions = nullptr;
    decltype(&archive_read_next_header) nextHeader = nullptr;
    decltype(&archive_read_data) readData = nullptr;
    decltype(&archive_error_string) errorString = nullptr;
    decltype(&archive_entry_filetype) entryFiletype = nullptr;
    decltype(&archive_entry_pathname) entryPathname = nullptr;
    decltype(&archive_entry_pathname_utf8) entryPathnameUtf8 = nullptr;
    decltype(&archive_entry_pathname_w) entryPathnameWide = nullptr;
    decltype(&archive_entry_size) entrySize = nullptr;
    decltype(&archive_format) format = nullptr;
    // How an archive is opened: by a name in the system's 8-bit encoding (Linux, macOS), or by
    // a wide one (Windows); the other stays empty.
    decltype(&archive_read_open_filename) openFilename = nullptr;
    decltype(&archive_read_open_filename_w) openFilenameWide = nullptr;
    // Why the library cannot be reached, or empty when it can.
    std::string failure;
};

// The library's functions, reached once in a run, by whichever thread reads an archive first.
const ArchiveFunctions& TheArchiveFunctions();

// Opens the archive at `path` (UTF-8) for `reader`: ARCHIVE_OK when it could.
int OpenArchivePath(const ArchiveFunctions& functions, archive* reader, const std::string& path);

// The name of the member `entry` in UTF-8, or none when it cannot be read.
std::optional<std::string> MemberName(const ArchiveFunctions& functions, archive_entry* entry);

// While it lives, member names come out of the library in UTF-8 on this thread, whatever the
// program's locale.
class MemberNamesInUtf8 {
public:
    MemberNamesInUtf8();
    MemberNamesInUtf8(const MemberNamesInUtf8&) = delete;
    MemberNamesInUtf8& operator=(const MemberNamesInUtf8&) = delete;
    ~MemberNamesInUtf8();

private:
    void* previous_ = nullptr;
    void* utf8_ = nullptr;
};

} // namespace morvane
