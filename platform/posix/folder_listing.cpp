#include "platform/folder_listing.h"

#include "platform/file_errors.h"
#include "platform/files.h"

#include <cerrno>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace morvane {

void ForEachFolderEntry(const std::string& folder,
                        const std::function<void(std::string_view name, bool isFolder)>& visit) {
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(::opendir(folder.c_str()), ::closedir);
    if (!stream) {
        throw FolderOpenError(FullPathOf(folder), SystemErrorText(errno));
    }
    std::string path;
    while (const dirent* entry = ::readdir(stream.get())) {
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
}

} // namespace morvane
