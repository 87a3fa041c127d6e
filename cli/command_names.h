#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane::cli {

// The command among `commands` that `word` most likely misspells (one or two letters off,
// or the start of it), or empty when none is close.
std::string LikelyCommand(std::string_view word, const std::vector<std::string>& commands);

} // namespace morvane::cli
