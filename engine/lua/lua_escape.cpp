#include "engine/lua/lua_escape.h"

#include "engine/lua/lua_characters.h"

#include <cstdint>

namespace morvane::lua {
namespace {

// The one-letter escapes and what they stand for.
char SimpleEscape(char letter) {
    switch (letter) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'v':
        return '\v';
    case '\\':
    case '"':
    case '\'':
        return letter;
    default:
        // Means "not in this table"; no letter here yields NUL, so "\0" is left to the decimal
        // digits.
        return '\0';
    }
}

} // namespace

EscapeDecoded DecodeEscape(std::string_view text, std::size_t at, std::string& out) {
    const auto peek = [&](std::size_t ahead = 0) {
        return at + ahead < text.size() ? text[at + ahead] : '\0';
    };
    const auto atEnd = [&] { return at >= text.size(); };
    const char escape = peek();
    ++at;
    if (const char simple = SimpleEscape(escape); simple != '\0') {
        out.push_back(simple);
        return {at, {}};
    }
    switch (escape) {
    case '\n':
    case '\r':
        // A line end, "\r\n" or "\n\r" counting as one.
        out.push_back('\n');
        // Only a differing second byte joins the pair: of "\n\n" the second stays unread.
        if ((peek() == '\n' || peek() == '\r') && peek() != escape) {
            ++at;
        }
        return {at, {}};
    case 'z':
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n')) {
            ++at;
        }
        return {at, {}};
    case 'x':
        if (!IsHexDigit(peek()) || !IsHexDigit(peek(1))) {
            return {at, "bad \\x escape"};
        }
        // "\x41" gives 4 * 16 + 1 = 65, 'A'.
        out.push_back(static_cast<char>(HexValue(peek()) * 16 + HexValue(peek(1))));
        return {at + 2, {}};
    case 'u': {
        if (peek() != '{' || atEnd()) {
            return {at, "expected '{'"};
        }
        ++at;
        std::uint32_t code = 0;
        int digits = 0;
        while (IsHexDigit(peek()) && !atEnd()) {
            code = code * 16 + static_cast<std::uint32_t>(HexValue(peek()));
            ++at;
            // Checked after each digit, so `code` is at most 0x10FFFF before the next
            // multiplication and cannot overflow 32 bits.
            if (++digits > 6 || code > 0x10FFFF) {
                return {at, "bad \\u escape"};
            }
        }
        if (digits == 0) {
            return {at, "bad \\u escape"};
        }
        if (peek() != '}' || atEnd()) {
            return {at, "expected '}'"};
        }
        AppendUtf8(out, code);
        return {at + 1, {}};
    }
    default:
        break;
    }
    if (!IsDigit(escape)) {
        return {at, std::string("unknown escape \\") + escape};
    }
    int value = escape - '0';
    // At most two more digits: "\1234" gives byte 123 and leaves the '4' as plain text.
    for (int i = 0; i < 2 && IsDigit(peek()); ++i) {
        value = value * 10 + (peek() - '0');
        ++at;
    }
    // Three digits reach 999, but one byte must hold the value.
    if (value > 255) {
        return {at, "decimal escape above 255"};
    }
    out.push_back(static_cast<char>(value));
    return {at, {}};
}

} // namespace morvane::lua
