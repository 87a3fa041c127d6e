/*
 * Lists one folder, without descending into subfolders, and hands the names to the caller's
 * function in UTF-8 while the search is still open.
 */
#include "platform/folder_listing.h"

#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/win32/long_path.h"
#include "platform/win32/wide_text.h"

#include <memory>
#include <windows.h>

namespace morvane {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit) {
    WIN32_FIND_DATAW found{};
    const std::wstring search = SystemPath(WideFromUtf8(folder) + L"\\*.*");
    const HANDLE search_handle = FindFirstFileW(search.c_str(), &found);
    if (search_handle == INVALID_HANDLE_VALUE) {
        // A drive's root folder with no entry at all finds nothing, which is no failure.
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) {
            return;
        }
        throw FolderOpenError(FullPathOf(folder), SystemErrorText(static_cast<int>(error)));
    }
    // Closes the search however the function is left, also when `visit` throws.
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closer(search_handle, FindClose);
    // Opening the search already filled `found` with the first entry, so it is visited before the
    // next is asked for. The entries "." and ".." are passed on too.
    do {
        visit(Utf8FromWide(found.cFileName),
              (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0);
    } while (FindNextFileW(search_handle, &found));
}

} // namespace morvane
