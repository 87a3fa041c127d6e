#pragma once

#include <string>

namespace morvane {

// The folders the two boxes show when the window first appears.
struct FolderDefaults {
    std::string source;
    std::string destination;
};

// Where Lightroom keeps its develop presets and Camera Raw its settings presets. On Windows
// these are fixed texts; elsewhere they are the folders in the user's home that Lightroom and
// Camera Raw use on macOS.
FolderDefaults DefaultFolders();

} // namespace morvane
