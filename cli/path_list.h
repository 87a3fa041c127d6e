#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// A list of paths with a line that can be no path: one holding a NUL byte, which the system
// would cut short (reading one file and naming another).
class PathListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A list's bytes as UTF-8 text: a byte-order mark read (UTF-8, UTF-16 little- or big-endian)
// and left out; a list that is not UTF-8 read in the system's code page where that is
// another (Windows' "dir /b" on Chinese Windows, Notepad's "ANSI"), else kept as it is.
std::string ListText(std::string_view bytes);

// The paths of a list of them, one a line, as `find` or `dir /b /s` prints them: each line's
// end (LF, or CR LF) removed, empty lines passed over. The paths are UTF-8. Throws
// PathListError naming `listName` and the line for a line that holds a NUL byte.
std::vector<std::string> PathsInList(std::string_view list, std::string_view listName);

} // namespace morvane::cli
