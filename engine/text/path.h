#pragma once

#include "engine/text/code_page.h"

#include <string>
#include <string_view>

// Path primitives over byte strings. Windows paths use "\" between folders and ":" after a
// drive; POSIX paths use "/" only. The search for the last delimiter runs from the end and
// never mistakes the second byte of a two-byte character for one.
namespace morvane {

enum class PathStyle { Windows, Posix };

constexpr PathStyle NativePathStyle() {
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

// "\" on Windows, "/" on POSIX.
char FolderDelimiter(PathStyle style = NativePathStyle());

// From the last "." to the end, when that dot comes after the last folder or drive
// delimiter; otherwise empty.
std::string ExtOf(std::string_view path, PathStyle style, const CodePage& codePage);

// The path with its extension (as `ExtOf` finds it) replaced by `newExt`, or with `newExt`
// appended when it has none.
std::string ChangeExt(std::string_view path, std::string_view newExt, PathStyle style,
                      const CodePage& codePage);

// The text after the last folder or drive delimiter; the whole text when there is none.
std::string FileNameOf(std::string_view path, PathStyle style, const CodePage& codePage);

// `folder` + delimiter + `name`, the delimiter left out when the folder text already ends in
// one. The folder text is used as typed.
std::string JoinPath(std::string_view folder, std::string_view name,
                     PathStyle style = NativePathStyle());

} // namespace morvane
