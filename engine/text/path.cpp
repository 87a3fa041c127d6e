/*
 * Takes paths apart and puts them together as plain bytes, without asking the file system.
 * Extension and file name both come from one search, LastDelimiter, and differ only in the set of
 * delimiters handed to it. The path style picks that set, while the code page decides whether
 * bytes can be searched singly or must be walked as characters.
 */
#include "engine/text/path.h"

#include <optional>

namespace morvane {
namespace {

std::string_view FolderDelimiters(PathStyle style) {
    return style == PathStyle::Windows ? "\\:" : "/";
}

// The dot stands in one set with the folder delimiters, so a single search also tells whether it
// comes after them: in "a.b/c" the last hit is "/", hence no extension.
std::string_view ExtensionDelimiters(PathStyle style) {
    return style == PathStyle::Windows ? ".\\:" : "./";
}

// Index of the last byte of `path` that is one of `delimiters` and starts a character. The
// text is read as characters from its start, so a second byte is never taken for a delimiter.
std::optional<std::size_t> LastDelimiter(std::string_view path, std::string_view delimiters,
                                         const CodePage& codePage) {
    std::optional<std::size_t> last;
    if (!codePage.IsDoubleByte()) {
        const auto found = path.find_last_of(delimiters);
        if (found != std::string_view::npos) {
            last = found;
        }
        return last;
    }
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        // A lead byte at the very end has no partner to skip, so it is tested as a delimiter like
        // a single byte.
        if (codePage.IsLeadByte(byte) && i + 1 < path.size()) {
            ++i;
        } else if (delimiters.find(path[i]) != std::string_view::npos) {
            last = i;
        }
    }
    return last;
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

std::string ChangeExt(std::string_view path, std::string_view newExt, PathStyle style,
                      const CodePage& codePage) {
    const auto dot = ExtensionDot(path, style, codePage);
    // `newExt` has to bring its own dot: "a.txt" with ".xmp" gives "a.xmp", with "xmp" it gives
    // "axmp".
    std::string changed(path.substr(0, dot.value_or(path.size())));
    changed.append(newExt);
    return changed;
}

std::string FileNameOf(std::string_view path, PathStyle style, const CodePage& codePage) {
    const auto last = LastDelimiter(path, FolderDelimiters(style), codePage);
    // A path ending in a delimiter gives an empty name, as substr accepts a start equal to the
    // size.
    return std::string(last ? path.substr(*last + 1) : path);
}

std::string JoinPath(std::string_view folder, std::string_view name, PathStyle style) {
    std::string joined(folder);
    const char delimiter = FolderDelimiter(style);
    // The empty test must come first, since back() on an empty string is undefined.
    if (joined.empty() || joined.back() != delimiter) {
        joined.push_back(delimiter);
    }
    joined.append(name);
    return joined;
}

} // namespace morvane
