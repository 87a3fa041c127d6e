#pragma once

#include <string>
#include <string_view>

// Names travel inside the program as UTF-8 and reach Windows through its wide functions, so
// that a name any script can spell works whatever the system's ANSI code page is.
namespace morvane {

// UTF-16 for the wide functions. Bytes that are no UTF-8 become U+FFFD, which names no file.
std::wstring WideFromUtf8(std::string_view utf8);
// UTF-8 from what the wide functions give.
std::string Utf8FromWide(std::wstring_view wide);

} // namespace morvane
