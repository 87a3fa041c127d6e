#pragma once

#include <string>
#include <string_view>

// The group a converted preset is listed under, as Lightroom names it when it migrates a
// preset: after the folder that holds it. One rule for the window and the command line.
namespace morvane {

// The group of Lightroom's own presets root, and of a preset outside any named folder.
inline constexpr std::string_view kUserPresets = "User Presets";

// The group of the presets directly in a folder named `name`: the name, except for Lightroom's
// presets root ("Develop Presets") and a folder without a name.
std::string GroupOfFolderNamed(std::string_view name);

// The same for the folder at `folder` (as typed: relative, or with a delimiter at its end).
std::string GroupOfFolder(const std::string& folder);

} // namespace morvane
