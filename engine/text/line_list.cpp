/*
 * Copies a text's lines into strings and joins lines again with CR LF.
 */
#include "engine/text/line_list.h"

namespace morvane {

LineList SplitLines(std::string_view bytes) {
    LineList lines;
    ForEachLine(bytes, [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

std::string JoinLines(const LineList& lines) {
    std::size_t size = 0;
    for (const auto& line : lines) {
        // Two more bytes a line for CR LF, so the appends below never reallocate.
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

} // namespace morvane
