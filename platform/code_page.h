#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The bytes that start a two-byte character in the system's 8-bit code page. Empty on
// systems whose 8-bit encoding never hides an ASCII byte inside a character (UTF-8).
std::bitset<256> SystemLeadBytes();

// `text` read as Simplified Chinese (GBK, code page 936) and written in UTF-8; none when it is
// not GBK.
std::optional<std::string> Utf8FromChinese936(std::string_view text);

// `text` read in the system's 8-bit code page and written in UTF-8, for text made by the
// system's own tools (a list "dir /b" printed on Chinese Windows, a file Notepad saved as
// "ANSI"); none where the system's 8-bit text is UTF-8 already, or when it is no such text.
std::optional<std::string> Utf8FromSystemCodePage(std::string_view text);

} // namespace morvane
