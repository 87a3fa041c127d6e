#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The lines of a text file, without their line ends, in file order.
using LineList = std::vector<std::string>;

// CR LF, a lone CR and a lone LF each end a line; a last line without a line end still
// counts; everything from the first NUL byte on is ignored. Bytes are never converted.
LineList SplitLines(std::string_view bytes);

// Every line followed by CR LF, the last one included.
std::string JoinLines(const LineList& lines);

// The lines of a file. Throws FileOpenError when it cannot be opened.
LineList LoadLines(const std::string& path);

// Writes the lines as `JoinLines` does, replacing any file of that name. Throws
// FileCreateError or StreamWriteError; an existing file is never left half-written.
void SaveLines(const LineList& lines, const std::string& path);

} // namespace morvane
