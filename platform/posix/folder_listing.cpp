#include "platform/folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace morvane {

std::vector<FolderEntry> ListFolder(const std::string& folder) {
    std::vector<FolderEntry> entries;
    DIR* stream = ::opendir(folder.c_str());
    if (stream == nullptr) {
        return entries;
    }
    while (const dirent* entry = ::readdir(stream)) {
        FolderEntry item{entry->d_name, entry->d_type == DT_DIR};
        // Links and file systems that do not report the type are asked about the entry
        // itself; a link to a folder counts as a folder, as it does on Windows.
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat info {};
            const std::string path = folder + "/" + item.name;
            item.isFolder = ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back(std::move(item));
    }
    ::closedir(stream);
    return entries;
}

} // namespace morvane
