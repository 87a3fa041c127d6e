/*
 * Escapes bytes for XML in a single pass, AppendEscaped, which the public writers wrap. They
 * differ in whether an outer pair of quotes is replaced and whether whitespace and ">" are written
 * as references. Bytes from 0x80 up go through MultiByteCharacterLength, whose answer decides
 * between copying a whole character and referencing one byte. The Append forms add after whatever
 * `out` already holds, and the string-returning forms are built on them.
 */
#include "engine/text/xml_value.h"

#include "engine/text/text.h"

#include <cstddef>

namespace morvane {
namespace {

// The size test keeps a lone quote from counting as both ends. A quote further inside, as in "a"
// "b", makes the value be taken whole, with all its quotes escaped.
bool IsSimpleQuotedString(std::string_view value) {
    return value.size() >= 2 && value.front() == '"' && value.back() == '"' &&
           value.substr(1, value.size() - 2).find('"') == std::string_view::npos;
}

// The length of the UTF-8 character of two or more bytes that starts at `at`, or 0 when the
// bytes there are not one that XML allows (overlong forms, surrogates, code points above
// U+10FFFF, U+FFFE and U+FFFF are refused).
std::size_t MultiByteCharacterLength(std::string_view text, std::size_t at) {
    // `at` must lie inside the text: the lead byte is read before any length is checked.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (!ContinuesUtf8Character(static_cast<char>(byte(i)))) {
            return 0;
        }
        // Each following byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    // The smallest code point that needs this length; E0 80 80 decodes to 0, below 0x800, and is
    // refused as overlong.
    const char32_t smallest = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
    const bool valid = codePoint >= smallest && codePoint <= 0x10FFFF &&
                       !(codePoint >= 0xD800 && codePoint <= 0xDFFF) && codePoint != 0xFFFE &&
                       codePoint != 0xFFFF;
    return valid ? length : 0;
}

void AppendByteReference(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += "&#x";
    out.push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0x0F]);
    out.push_back(';');
}

// Appends `text` escaped; whitespace other than the space is kept as it is or, when
// `referenceWhitespace` is set, written as character references.
void AppendEscaped(std::string& out, std::string_view text, bool referenceWhitespace) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Runs of bytes that stand as they are are appended in one piece.
        const std::size_t runStart = i;
        while (i < text.size() && IsPlainXmlByte(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        out.append(text, runStart, i - runStart);
        // The text may end with a plain run, and text[i] would then lie past its end.
        if (i == text.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            const std::size_t length = MultiByteCharacterLength(text, i);
            if (length == 0) {
                // Only this one byte is consumed, so the next is judged afresh: E9 41 comes out as
                // "&#xE9;A".
                AppendByteReference(out, byte);
            } else {
                out.append(text.substr(i, length));
                // One less than the length, because the loop's own step passes the last byte.
                i += length - 1;
            }
            continue;
        }
        switch (byte) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            // XML lets ">" stand in an attribute value, but "]]>" may not appear in element text,
            // which the referencing form also serves.
            out += referenceWhitespace ? "&gt;" : ">";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
        case '\n':
        case '\r':
            // A parser turns a literal tab or line end in an attribute into a space, and a literal
            // carriage return in element text into a line feed; references escape both.
            if (referenceWhitespace) {
                AppendByteReference(out, byte);
            } else {
                out.push_back(static_cast<char>(byte));
            }
            break;
        // Control bytes and 0x7F arrive here; 0x7F is not dropped and is copied as it is.
        default:
            if (!IsDroppedFromXml(static_cast<char>(byte))) {
                out.push_back(static_cast<char>(byte));
            }
        }
    }
}

} // namespace

bool IsDroppedFromXml(char byte) {
    // Where char is signed, bytes from 0x80 up would be negative and pass for control bytes
    // without this cast.
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

void AppendQuotedAttributeValue(std::string& out, std::string_view value) {
    const std::string_view payload =
        IsSimpleQuotedString(value) ? value.substr(1, value.size() - 2) : value;
    out.push_back('"');
    AppendEscaped(out, payload, false);
    out.push_back('"');
}

std::string QuotedAttributeValue(std::string_view value) {
    std::string quoted;
    // Room for the two quotes; entities and references can still make the string grow.
    quoted.reserve(value.size() + 2);
    AppendQuotedAttributeValue(quoted, value);
    return quoted;
}

void AppendEscapedXmlText(std::string& out, std::string_view text) {
    AppendEscaped(out, text, true);
}

std::string EscapedXmlText(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    AppendEscapedXmlText(escaped, text);
    return escaped;
}

} // namespace morvane
