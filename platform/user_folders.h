#pragma once

#include <string>

namespace morvane {

// Where this user's programs keep their own files: Windows' roaming application data
// (FOLDERID_RoamingAppData), macOS's ~/Library/Application Support; empty elsewhere, where
// neither Lightroom nor Camera Raw runs.
std::string ApplicationDataFolder();

// The user's documents folder: XDG's documents folder where it is set, else ~/Documents
// (Windows' own Documents on Windows); empty when there is no home.
std::string DocumentsFolder();

} // namespace morvane
