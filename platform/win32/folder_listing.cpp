#include "platform/folder_listing.h"

#include "platform/file_errors.h"
#include "platform/files.h"

#include <memory>
#include <windows.h>

namespace morvane {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit) {
    WIN32_FIND_DATAA found{};
    const std::string search = folder + "\\*.*";
    const HANDLE search_handle = FindFirstFileA(search.c_str(), &found);
    if (search_handle == INVALID_HANDLE_VALUE) {
        // A drive's root folder with no entry at all finds nothing, which is no failure.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return;
        }
        throw FolderOpenError(FullPathOf(folder), SystemErrorText(static_cast<int>(error)));
    }
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(search_handle, FindClose);
    do {
        visit(found.cFileName, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileA(search_handle, &found));
}

} // namespace morvane
