#pragma once

#include <string>
#include <string_view>

namespace morvane::cli {

// A path as standard output shows it, one per line: as it is, unless it holds a control
// character (a line break, say) or starts with a double quote; then in double quotes, with
// \n, \r, \t, \\, \" and \xHH for the other control bytes, as in C.
std::string PrintablePath(std::string_view path);

// A message as standard error shows it, on one line whatever the names in it hold: each
// control character (a line break, the escape that starts a terminal's command) written as
// \n, \r, \t or \xHH, as in C; every other byte as it is.
std::string PrintableMessage(std::string_view message);

} // namespace morvane::cli
