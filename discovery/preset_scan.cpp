/*
 * Lists the files directly inside a folder whose extension matches a pattern, as full paths or as
 * preset names.
 */
#include "discovery/preset_scan.h"

#include "engine/text.h"
#include "platform/folder_listing.h"

namespace morvane {

LineList FindFilesByExt(const std::string& folder, std::string_view pattern, PathStyle style,
                        const CodePage& codePage) {
    LineList paths;
    // Drops the leading "*", so "*.xmp" leaves ".xmp"; substr(1) on an empty pattern would throw.
    const std::string_view wanted = pattern.empty() ? pattern : pattern.substr(1);
    for (const auto& entry : ListFolder(folder)) {
        if (entry.name == "." || entry.name == ".." || entry.isFolder) {
            continue;
        }
        // Only the file's extension is lowered, so the pattern must already be lower case.
        if (LowerAscii(ExtOf(entry.name, style, codePage)) == wanted) {
            paths.push_back(folder + FolderDelimiter(style) + entry.name);
        }
    }
    return paths;
}

LineList ListPresetNames(const std::string& folder, PathStyle style, const CodePage& codePage) {
    LineList names;
    if (!FolderExists(folder)) {
        return names;
    }
    for (const auto& path : FindFilesByExt(folder, kPresetPattern, style, codePage)) {
        names.push_back(FileNameOf(path, style, codePage));
    }
    return names;
}

} // namespace morvane
