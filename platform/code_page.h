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

} // namespace morvane
