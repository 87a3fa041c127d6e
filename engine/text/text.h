#pragma once

#include "engine/text/code_page.h"

#include <cstdint>
#include <string>
#include <string_view>

// Byte-string primitives. Positions are 1-based and 0 means "not found"; every
// out-of-range position or count is clamped, so none of these ever fails.
namespace morvane {

// Without leading and trailing bytes of value 32 or less; bytes 128 and above always stay.
std::string TrimBlanks(std::string_view text);

// The same trim as a view into `text`, copying nothing. Inline: it runs for every source line.
inline std::string_view TrimBlanksView(std::string_view text) {
    const auto isBlank = [](char byte) { return static_cast<unsigned char>(byte) <= 32; };
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Whether `byte` continues a UTF-8 character rather than starting one (10xxxxxx).
inline bool ContinuesUtf8Character(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text);

// Every byte 'A'..'Z' lowered, wherever it stands (also as the second byte of a character).
std::string LowerAscii(std::string_view text);

// 1-based position of the first exact occurrence of `pattern`; 0 when there is none or
// when either text is empty.
std::int64_t FindText(std::string_view pattern, std::string_view text);

// At most `count` bytes from position `from` (below 1 counts as 1).
std::string CopyText(std::string_view text, std::int64_t from, std::int64_t count);

} // namespace morvane
