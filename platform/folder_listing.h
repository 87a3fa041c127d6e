#pragma once

#include <string>
#include <vector>

namespace morvane {

struct FolderEntry {
    std::string name;
    bool isFolder = false;
};

// Every entry of a folder, in the order the file system yields them, "." and ".." included
// where the system has them. A folder that cannot be read yields no entries.
std::vector<FolderEntry> ListFolder(const std::string& folder);

} // namespace morvane
