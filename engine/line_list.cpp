/*
 * Splits text into lines and joins them again, so that loading a file and saving it turns every
 * line end into CR LF and drops what follows the first NUL.
 */
#include "engine/line_list.h"

#include "platform/files.h"

namespace morvane {

LineList SplitLines(std::string_view bytes) {
    LineList lines;
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\0') {
        // The length 3 is given because a view made from the bare literal would stop before its
        // NUL. "a\r\n\nb" splits into "a", an empty line and "b".
        const auto end = bytes.find_first_of(std::string_view("\r\n\0", 3), at);
        const auto stop = end == std::string_view::npos ? bytes.size() : end;
        lines.emplace_back(bytes.substr(at, stop - at));
        at = stop;
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
    }
    return lines;
}

std::string JoinLines(const LineList& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) {
        size += line.size() + 2;
    }
    std::string bytes;
    bytes.reserve(size);
    for (const auto& line : lines) {
        bytes.append(line);
        bytes.append("\r\n");
    }
    return bytes;
}

LineList LoadLines(const std::string& path) {
    return SplitLines(ReadWholeFile(path));
}

void SaveLines(const LineList& lines, const std::string& path) {
    WriteWholeFile(path, JoinLines(lines));
}

} // namespace morvane
