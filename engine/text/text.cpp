#include "engine/text/text.h"

namespace morvane {

std::string TrimBlanks(std::string_view text) {
    return std::string(TrimBlanksView(text));
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& byte : lowered) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte + ('a' - 'A'));
        }
    }
    return lowered;
}

std::int64_t FindText(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) {
        return 0;
    }
    const auto found = text.find(pattern);
    return found == std::string_view::npos ? 0 : static_cast<std::int64_t>(found) + 1;
}

std::string CopyText(std::string_view text, std::int64_t from, std::int64_t count) {
    const auto length = static_cast<std::int64_t>(text.size());
    if (from < 1) {
        from = 1;
    }
    if (from > length || count <= 0) {
        return {};
    }
    const std::int64_t available = length - from + 1;
    return std::string(
        text.substr(static_cast<std::size_t>(from - 1),
                    static_cast<std::size_t>(count < available ? count : available)));
}

} // namespace morvane
