#include "platform/folder_listing.h"

#include <windows.h>

namespace morvane {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit) {
    WIN32_FIND_DATAA found{};
    const std::string search = folder + "\\*.*";
    const HANDLE search_handle = FindFirstFileA(search.c_str(), &found);
    if (search_handle == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        visit(found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(search_handle, &found));
    FindClose(search_handle);
}

} // namespace morvane
