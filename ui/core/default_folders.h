#pragma once

#include <string>

namespace morvane {

// The folders the two boxes show when the window first appears.
struct FolderDefaults {
    std::string source;
    std::string destination;
    // The destination is a folder of the program's own choosing, made by the first batch that
    // needs it (where no Camera Raw has a folder of its own).
    bool destinationMadeWhenNeeded = false;
};

// Where Lightroom keeps its develop presets and Camera Raw its settings presets: under the
// user's application data on Windows and macOS; elsewhere the user's documents folder and a
// folder in it.
FolderDefaults DefaultFolders();

} // namespace morvane
