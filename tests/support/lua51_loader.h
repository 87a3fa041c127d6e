#pragma once

#include <string>
#include <string_view>

namespace morvane::test {

// What Lua 5.1's own loader says of a preset file, as Lightroom 4 to 6 load one: the text is
// compiled, run in an empty environment, and its global `s` walked to the last value. Empty
// when all went well, else Lua's message (or why `s` is no table).
std::string Lua51LoadProblem(std::string_view presetText);

} // namespace morvane::test
