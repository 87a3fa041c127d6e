#pragma once

#include "engine/text/path.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The extension pattern of source presets.
inline constexpr std::string_view kPresetPattern = "*.lrtemplate";

// Full paths of the files in `folder` whose extension, lower-cased, equals the pattern's
// ("*" followed by the extension with its dot), in the order the file system yields them.
// Each path is the folder text as typed, a delimiter and the name. Subfolders are neither
// listed nor searched. Throws FolderOpenError for a folder that cannot be read.
std::vector<std::string> FindFilesByExt(const std::string& folder, std::string_view pattern,
                                        PathStyle style);

// The file names of the presets in `folder`, in scan order, as the window lists them: empty
// when it is no folder or cannot be read.
std::vector<std::string> ListPresetNames(const std::string& folder, PathStyle style);

} // namespace morvane
