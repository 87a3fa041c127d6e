#include "cli/path_list.h"

#include "cli/printable_path.h"

namespace morvane::cli {

std::vector<std::string> PathsInList(std::string_view list, std::string_view listName) {
    std::vector<std::string> paths;
    for (std::size_t lineNumber = 1; !list.empty(); ++lineNumber) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.find('\0') != std::string_view::npos) {
            throw PathListError("line " + std::to_string(lineNumber) + " of " +
                                std::string(listName) + " holds a NUL byte, which no path has: \"" +
                                PrintableMessage(line) + "\"");
        }
        if (!line.empty()) {
            paths.emplace_back(line);
        }
    }
    return paths;
}

} // namespace morvane::cli
