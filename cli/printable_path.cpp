/*
 * Makes paths and messages fit for one line of output by escaping control bytes. PrintablePath
 * also quotes and doubles backslashes, so its quoted form can be read back, while PrintableMessage
 * leaves backslashes alone and is meant for reading only.
 */
#include "cli/printable_path.h"

#include <algorithm>

namespace morvane::cli {
namespace {

// Without the cast, a signed char would make the bytes of UTF-8 letters negative, and they would
// count as control bytes.
bool IsControl(char byte) {
    return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
}

constexpr char kHex[] = "0123456789ABCDEF";

// Appends `byte`, a control character, as C writes it in a string.
void AppendEscaped(std::string& out, char byte) {
    switch (byte) {
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default: {
        // Two digits are written each time: the escape byte 27 becomes \x1B.
        const auto value = static_cast<unsigned char>(byte);
        out += "\\x";
        out.push_back(kHex[value >> 4]);
        out.push_back(kHex[value & 0x0F]);
    }
    }
}

} // namespace

std::string PrintableMessage(std::string_view message) {
    std::string printable;
    printable.reserve(message.size());
    for (const char byte : message) {
        if (IsControl(byte)) {
            AppendEscaped(printable, byte);
        } else {
            printable.push_back(byte);
        }
    }
    return printable;
}

std::string PrintablePath(std::string_view path) {
    // A path with backslashes alone stays plain, so ordinary Windows paths are not altered.
    if (std::none_of(path.begin(), path.end(), IsControl) && !path.starts_with('"')) {
        return std::string(path);
    }
    std::string quoted = "\"";
    for (const char byte : path) {
        if (byte == '\\' || byte == '"') {
            quoted.push_back('\\');
            quoted.push_back(byte);
        } else if (IsControl(byte)) {
            AppendEscaped(quoted, byte);
        } else {
            quoted.push_back(byte);
        }
    }
    quoted += '"';
    return quoted;
}

} // namespace morvane::cli
