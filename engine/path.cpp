/*
 * Takes path strings apart by searching backwards for the last delimiter, and joins them.
 * Extension and file name lookups both rest on LastDelimiter, which asks the code page which bytes
 * are second halves of characters, so style and code page must suit the path. Only FolderExists
 * asks about a real folder.
 */
#include "engine/path.h"

#include "platform/files.h"

#include <optional>

namespace morvane {
namespace {

std::string_view FolderDelimiters(PathStyle style) {
    return style == PathStyle::Windows ? "\\:" : "/";
}

// Folder delimiters are included so that the search stops at the file name: in "a.b\c" the last
// hit is the backslash, so there is no extension.
std::string_view ExtensionDelimiters(PathStyle style) {
    return style == PathStyle::Windows ? ".\\:" : "./";
}

// Index of the last byte of `path` that is one of `delimiters` and starts a character.
std::optional<std::size_t> LastDelimiter(std::string_view path, std::string_view delimiters,
                                         const CodePage& codePage) {
    // A second byte can equal a backslash (0x5C in Shift-JIS); unmasked, it would split a
    // character.
    const std::vector<bool> secondBytes = codePage.SecondBytes(path);
    for (std::size_t i = path.size(); i-- > 0;) {
        if (!secondBytes[i] && delimiters.find(path[i]) != std::string_view::npos) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> ExtensionDot(std::string_view path, PathStyle style,
                                        const CodePage& codePage) {
    const auto last = LastDelimiter(path, ExtensionDelimiters(style), codePage);
    if (last && path[*last] == '.') {
        return last;
    }
    return std::nullopt;
}

} // namespace

char FolderDelimiter(PathStyle style) {
    return style == PathStyle::Windows ? '\\' : '/';
}

std::string ExtOf(std::string_view path, PathStyle style, const CodePage& codePage) {
    const auto dot = ExtensionDot(path, style, codePage);
    return dot ? std::string(path.substr(*dot)) : std::string();
}

// `newExt` must bring its own dot. With no extension to replace it is appended: "a.b\c" becomes
// "a.b\c.xmp".
std::string ChangeExt(std::string_view path, std::string_view newExt, PathStyle style,
                      const CodePage& codePage) {
    const auto dot = ExtensionDot(path, style, codePage);
    std::string changed(path.substr(0, dot.value_or(path.size())));
    changed.append(newExt);
    return changed;
}

std::string FileNameOf(std::string_view path, PathStyle style, const CodePage& codePage) {
    const auto last = LastDelimiter(path, FolderDelimiters(style), codePage);
    return std::string(last ? path.substr(*last + 1) : path);
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
    std::string joined(folder);
    const char delimiter = FolderDelimiter(style);
    // "a" and "a/" both give "a/b".
    if (joined.empty() || joined.back() != delimiter) {
        joined.push_back(delimiter);
    }
    joined.append(name);
    return joined;
}

bool FolderExists(const std::string& path) {
    return IsFolder(path);
}

} // namespace morvane
