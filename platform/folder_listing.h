#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace morvane {

// Calls `visit` with the name of every entry of a folder and whether it is a folder, in the
// order the file system yields them, "." and ".." included where the system has them. Throws
// FolderOpenError for a folder that cannot be read. The name is valid during the call only.
void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit);

} // namespace morvane
