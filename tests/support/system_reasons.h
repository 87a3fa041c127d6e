#pragma once

#include "platform/file_errors.h"
#include "platform/files.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

// The system's own words for the failures the tests provoke, as the file errors quote them.
// They differ between systems (and between Windows and Wine), so tests ask the system.
namespace morvane::test {

inline std::string Reason(int code) {
    return StripSystemText(SystemErrorText(code));
}

#ifdef _WIN32
inline std::string MissingFileReason() {
    return Reason(ERROR_FILE_NOT_FOUND);
}
inline std::string MissingFolderReason() {
    return Reason(ERROR_PATH_NOT_FOUND);
}
inline std::string FolderInTheWayReason() {
    return Reason(ERROR_ACCESS_DENIED);
}
#else
inline std::string MissingFileReason() {
    return Reason(ENOENT);
}
inline std::string MissingFolderReason() {
    return Reason(ENOENT);
}
inline std::string FolderInTheWayReason() {
    return Reason(EISDIR);
}
#endif

} // namespace morvane::test
