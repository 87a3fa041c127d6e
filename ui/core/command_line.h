#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// What the window's program prints when asked on its command line, instead of opening the
// window: its usage for "--help" (or "-h"), its name and version for "--version" (or "-V");
// none for anything else, which the window opens with. `program` is the name the user runs.
std::optional<std::string> CommandLineAnswer(const std::vector<std::string>& arguments,
                                             std::string_view program, std::string_view version);

} // namespace morvane
