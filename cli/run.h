#pragma once

#include "presets/message_catalog.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace morvane::cli {

// Exit statuses of morvane-cli.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsage = 2;
// A run stopped by a request (Ctrl-C, a termination request) ends with this plus the
// request's signal number: 130 for Ctrl-C, as shells report it.
inline constexpr int kExitInterrupted = 128;

// Runs morvane-cli with `args` (the program name excluded). Lists of paths are read from `in`
// (standard input), results go to `out`, messages and the help in `language` (the JSON lines
// stay English, for scripts); progress is drawn on `err` only when `showProgress` is set.
int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, bool showProgress = false, Language language = Language::English);

} // namespace morvane::cli
