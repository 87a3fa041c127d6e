#pragma once

#include <bitset>

namespace morvane {

// The bytes that start a two-byte character in the system's 8-bit code page. Empty on
// systems whose 8-bit encoding never hides an ASCII byte inside a character (UTF-8).
std::bitset<256> SystemLeadBytes();

} // namespace morvane
