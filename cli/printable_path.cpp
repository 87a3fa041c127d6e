#include "cli/printable_path.h"

#include <algorithm>

namespace morvane::cli {
namespace {

bool IsControl(char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
}

} // namespace

std::string PrintablePath(std::string_view path) {
    if (std::none_of(path.begin(), path.end(), IsControl) && !path.starts_with('"')) {
        return std::string(path);
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string quoted = "\"";
    for (const char byte : path) {
        switch (byte) {
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '"':
            quoted += "\\\"";
            break;
        default:
            if (IsControl(byte)) {
                const auto value = static_cast<unsigned char>(byte);
                quoted += "\\x";
                quoted.push_back(kHex[value >> 4]);
                quoted.push_back(kHex[value & 0x0F]);
            } else {
                quoted.push_back(byte);
            }
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace morvane::cli
