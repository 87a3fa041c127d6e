/*
 * Byte tests and a UTF-8 encoder for reading Lua source, all independent of the locale. Bytes
 * above 0x7F belong to none of the classes.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>

// The classes of bytes the Lua syntax knows, and the writing of a code point in UTF-8.
namespace morvane::lua {

// For each byte: whether it is one of the blanks Lua skips.
inline constexpr auto kBlanks = [] {
    std::array<bool, 256> blanks{};
    for (const char c : {' ', '\t', '\r', '\n', '\f', '\v'}) {
        // The index goes through unsigned char, here and in IsBlank, because a signed char from
        // 0x80 up would index before the array.
        blanks[static_cast<unsigned char>(c)] = true;
    }
    return blanks;
}();

inline bool IsBlank(char c) {
    return kBlanks[static_cast<unsigned char>(c)];
}

inline bool IsNameStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked IsHexDigit. Setting bit 0x20 turns a capital into its small letter:
// 'F' becomes 'f', which gives 5 + 10 = 15.
inline int HexValue(char c) {
    return IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
}

// Each step up in size adds a continuation byte with six more bits: 0xE9 becomes C3 A9, and 0x20AC
// becomes E2 82 AC. The code point's validity is left to the caller.
inline void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

} // namespace morvane::lua
