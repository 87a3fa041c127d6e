#include "platform/file_errors.h"
#include "platform/files.h"

#include <filesystem>
#include <system_error>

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

} // namespace morvane
