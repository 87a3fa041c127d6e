#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// The paths of a list of them, one a line, as `find` or `dir /b /s` prints them: each line's
// end (LF, or CR LF) removed, empty lines passed over. The paths are UTF-8.
std::vector<std::string> PathsInList(std::string_view list);

} // namespace morvane::cli
