#include "cli/path_list.h"

namespace morvane::cli {

std::vector<std::string> PathsInList(std::string_view list) {
    std::vector<std::string> paths;
    while (!list.empty()) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (!line.empty()) {
            paths.emplace_back(line);
        }
    }
    return paths;
}

} // namespace morvane::cli
