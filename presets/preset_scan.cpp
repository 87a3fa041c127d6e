#include "presets/preset_scan.h"

#include "engine/text/text.h"
#include "platform/file_errors.h"
#include "platform/folder_listing.h"
#include "presets/preset_files.h"

namespace morvane {
namespace {

// Calls `found` with the full path of every file of `folder` whose extension, lower-cased,
// is `wanted`, in scan order. The path is built in one buffer that every call reuses.
template <typename Found>
void ForEachFileWithExt(const std::string& folder, std::string_view wanted, PathStyle style,
                        Found&& found) {
    std::string path = folder;
    path.push_back(FolderDelimiter(style));
    const std::size_t folderLength = path.size();
    ForEachFolderEntry(folder, [&](std::string_view name, bool isFolder) {
        if (isFolder || name == "." || name == "..") {
            return;
        }
        if (LowerAscii(ExtOf(name, style, FileNameCodePage())) == wanted) {
            path.resize(folderLength);
            path.append(name);
            found(path);
        }
    });
}

std::string_view WantedExtension(std::string_view pattern) {
    return pattern.empty() ? pattern : pattern.substr(1);
}

} // namespace

std::vector<std::string> FindFilesByExt(const std::string& folder, std::string_view pattern,
                                        PathStyle style) {
    std::vector<std::string> paths;
    ForEachFileWithExt(folder, WantedExtension(pattern), style,
                       [&](const std::string& path) { paths.push_back(path); });
    return paths;
}

std::vector<std::string> ListPresetNames(const std::string& folder, PathStyle style) {
    std::vector<std::string> names;
    if (!FolderExists(folder)) {
        return names;
    }
    try {
        ForEachFileWithExt(folder, WantedExtension(kPresetPattern), style,
                           [&](const std::string& path) {
                               names.push_back(FileNameOf(path, style, FileNameCodePage()));
                           });
    } catch (const FolderOpenError&) {
        // The window lists an unreadable folder as an empty one, without a word.
        names.clear();
    }
    return names;
}

} // namespace morvane
