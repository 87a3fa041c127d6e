/*
 * Names a preset's group after the last part of its folder's full path, so a relative folder gets
 * its real name.
 */
#include "presets/preset_group.h"

#include "engine/text/path.h"
#include "platform/files.h"
#include "presets/preset_files.h"

namespace morvane {

std::string GroupOfFolderNamed(std::string_view name) {
    return name.empty() || name == "Develop Presets" ? std::string(kUserPresets)
                                                     : std::string(name);
}

std::string GroupOfFolder(const std::string& folder) {
    std::string full = FullPathOf(folder);
    // A delimiter left at the end would make the last part empty, and the group kUserPresets.
    while (full.size() > 1 && (full.back() == '/' || full.back() == '\\')) {
        full.pop_back();
    }
    return GroupOfFolderNamed(FileNameOf(full, NativePathStyle(), FileNameCodePage()));
}

} // namespace morvane
