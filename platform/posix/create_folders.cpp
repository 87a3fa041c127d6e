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
    HeldFolder(base).Inside(relative);
}

} // namespace morvane
