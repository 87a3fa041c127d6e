/*
 * Asks the shell for the user's folders and gives their paths in UTF-8, or an empty string when
 * the lookup fails.
 */
#include "platform/user_folders.h"

#include "platform/win32/wide_text.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace morvane {
namespace {

std::string KnownFolder(const KNOWNFOLDERID& id) {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path))) {
        folder = Utf8FromWide(path);
    }
    // The buffer must be freed even after a failed call; freeing null does nothing.
    CoTaskMemFree(path);
    return folder;
}

} // namespace

std::string ApplicationDataFolder() {
    return KnownFolder(FOLDERID_RoamingAppData);
}

std::string DocumentsFolder() {
    return KnownFolder(FOLDERID_Documents);
}

} // namespace morvane
