#include "platform/file_errors.h"
#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace morvane {

void CreateFoldersFor(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty()) {
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw FileCreateError(FullPathOf(path), error.message());
    }
}

void CreateFoldersInside(const std::string& base, const std::string& relative) {
    int folder = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        throw FileCreateError(FullPathOf(base), SystemErrorText(errno));
    }
    std::string reached = base;
    for (std::size_t start = 0; start < relative.size();) {
        std::size_t end = relative.find('/', start);
        end = end == std::string::npos ? relative.size() : end;
        const std::string part = relative.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            continue;
        }
        reached += "/" + part;
        if (::mkdirat(folder, part.c_str(), 0777) != 0 && errno != EEXIST) {
            const int error = errno;
            ::close(folder);
            throw FileCreateError(FullPathOf(reached), SystemErrorText(error));
        }
        const int inner =
            ::openat(folder, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        struct stat entry {};
        const bool isLink = inner < 0 &&
                            ::fstatat(folder, part.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISLNK(entry.st_mode);
        ::close(folder);
        if (inner < 0) {
            throw FileCreateError(FullPathOf(reached),
                                  isLink ? "A symbolic link, which is not followed inside the "
                                           "destination folder"
                                         : SystemErrorText(error));
        }
        folder = inner;
    }
    ::close(folder);
}

} // namespace morvane
