/*
 * Builds a double-quoted XML attribute value byte by byte, after setting aside the value's own
 * outer quotes if it has a simple pair. Bytes from 0x80 up are copied without checking that they
 * form characters.
 */
#include "engine/xml_value.h"

namespace morvane {
namespace {

bool IsSimpleQuotedString(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
           value.substr(1, value.size() - 2).find('"') == std::string_view::npos;
}

// Taking an unsigned byte keeps values from 0x80 up from comparing as negative.
bool IsForbiddenControl(unsigned char byte) {
    return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

} // namespace

std::string QuotedAttributeValue(std::string_view value) {
    // The value "a&b", quotes included, becomes "a&amp;b" rather than gaining a second pair.
    const std::string_view payload =
        IsSimpleQuotedString(value) ? value.substr(1, value.size() - 2) : value;
    std::string quoted = "\"";
    for (const char byte : payload) {
        switch (byte) {
        case '&':
            quoted += "&amp;";
            break;
        case '<':
            quoted += "&lt;";
            break;
        case '"':
            quoted += "&quot;";
            break;
        default:
            if (!IsForbiddenControl(static_cast<unsigned char>(byte))) {
                quoted.push_back(byte);
            }
        }
    }
    quoted.push_back('"');
    return quoted;
}

} // namespace morvane
