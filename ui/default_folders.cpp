/*
 * Supplies the two folders the window's boxes start with, the preset source first and the
 * destination second: fixed paths in a Windows build, and elsewhere paths built under the current
 * user's home folder.
 */
#include "ui/default_folders.h"

#include <QDir>

namespace morvane {

FolderDefaults DefaultFolders() {
#ifdef _WIN32
    return {QStringLiteral("C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                           "Lightroom\\Develop Presets\\Lightroom 预设"),
            QStringLiteral("C:\\Documents and Settings\\Administrator\\Application Data\\Adobe\\"
                           "CameraRaw\\Settings")};
#else
    const QString adobe = QDir::homePath() + QStringLiteral("/Library/Application Support/Adobe");
    return {adobe + QStringLiteral("/Lightroom/Develop Presets/Lightroom 预设"),
            adobe + QStringLiteral("/CameraRaw/Settings")};
#endif
}

} // namespace morvane
