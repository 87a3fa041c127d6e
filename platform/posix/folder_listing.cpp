#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace morvane {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit) {
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr) {
        return;
    }
    std::string path;
    while (const dirent* entry = ::readdir(stream)) {
        bool isFolder = entry->d_type == DT_DIR;
        // Links and file systems that do not report the type are asked about the entry
        // itself; a link to a folder counts as a folder, as it does on Windows.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            path.assign(folder).append("/").append(entry->d_name);
            isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        visit(entry->d_name, isFolder);
    }
    ::closedir(stream);
}

} // namespace morvane
