/*
 * Creates missing folders by path, in three ways that differ in how they treat links and which
 * error they throw. CreateFolders goes step by step to name the exact cause, while
 * CreateFoldersInside leaves the work to HeldFolder.
 */
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/held_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace morvane {

void CreateFoldersFor(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so there is nothing to create.
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw FileCreateError(FullPathOf(path), error.message());
    }
}

void CreateFolders(const std::string& folder) {
    // The search starts at 1 to pass over a root slash: "/a/b" gives "/a", then "/a/b". Steps
    // ending in a slash, as from "a//b", are skipped below.
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string step = folder.substr(0, end);
        if (!step.empty() && step.back() != '/') {
            struct stat info {};
            if (::stat(step.c_str(), &info) == 0) {
                if (!S_ISDIR(info.st_mode)) {
                    throw FolderCreateError(FullPathOf(step), "A file, not a folder, is there");
                }
            } else if (errno != ENOENT) {
                throw FolderCreateError(FullPathOf(step), SystemErrorText(errno));
            } else if (::lstat(step.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
                throw FolderCreateError(FullPathOf(step),
                                        "A symbolic link to something that does not exist");
            } else if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
                throw FolderCreateError(FullPathOf(step), SystemErrorText(errno));
            }
        }
        if (end == std::string::npos) {
            return;
        }
    }
}

void CreateFoldersInside(const std::string& base, const std::string& relative) {
    HeldFolder(base).Inside(relative);
}

} // namespace morvane
