#include "platform/folder_listing.h"

#include <windows.h>

namespace morvane {

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    WIN32_FIND_DATAA found{};
    const std::string search = folder + "\\*.*";
    const HANDLE search_handle = FindFirstFileA(search.c_str(), &found);
    if (search_handle == INVALID_HANDLE_VALUE) {
        return entries;
    }
    do {
        entries.push_back(
            {found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
    } while (FindNextFileA(search_handle, &found));
    FindClose(search_handle);
    return entries;
}

} // namespace morvane
