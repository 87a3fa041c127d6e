#include "ui/core/default_folders.h"

#include "engine/text/path.h"
#include "platform/user_folders.h"

namespace morvane {

FolderDefaults DefaultFolders() {
    // Lightroom's and Camera Raw's own folders, under this user's application data (on
    // Windows, the roaming folder: for the user Administrator of old, the folders under
    // "C:\Documents and Settings\Administrator\Application Data").
    if (const std::string data = ApplicationDataFolder(); !data.empty()) {
        const std::string adobe = JoinPath(data, "Adobe");
        return {
            JoinPath(JoinPath(JoinPath(adobe, "Lightroom"), "Develop Presets"), "Lightroom 预设"),
            JoinPath(JoinPath(adobe, "CameraRaw"), "Settings")};
    }
    if constexpr (NativePathStyle() == PathStyle::Windows) {
        return {"C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                "Lightroom\\Develop Presets\\Lightroom 预设",
                "C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                "CameraRaw\\Settings"};
    }
    // No Camera Raw here: the user's documents, and a folder in them for the presets written,
    // made by the first batch that needs it.
    const std::string documents = DocumentsFolder();
    return {documents, JoinPath(documents, "Camera Raw presets"), true};
}

} // namespace morvane
