#include "ui/core/default_folders.h"

#include "engine/text/path.h"

#include <cstdlib>

namespace morvane {

FolderDefaults DefaultFolders() {
    if constexpr (NativePathStyle() == PathStyle::Windows) {
        return {"C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                "Lightroom\\Develop Presets\\Lightroom 预设",
                "C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                "CameraRaw\\Settings"};
    }
    const char* home = std::getenv("HOME");
    const std::string adobe =
        std::string(home != nullptr ? home : "") + "/Library/Application Support/Adobe";
    return {adobe + "/Lightroom/Develop Presets/Lightroom 预设", adobe + "/CameraRaw/Settings"};
}

} // namespace morvane
