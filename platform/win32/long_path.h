#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The wide form of `path` (UTF-8) that the system's file functions take at any length: as it
// is while it is short, else made full and given the "\\?\" prefix, which lifts the 260-character
// limit. A short path keeps the system's usual reading of it (a name's trailing dots and blanks
// dropped), so a name works as it always has; a long one is read literally.
std::wstring SystemPath(std::string_view path);

// The same for a path already wide.
std::wstring SystemPath(std::wstring path);

// The full path of `path`, as the system reads it, at any length; `path` itself when the
// system cannot make it full.
std::wstring FullPath(const std::wstring& path);

} // namespace morvane
