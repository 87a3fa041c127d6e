#pragma once

#include "platform/file_bytes.h"

#include <string>
#include <string_view>

// File access as the preset files need it: whole files, byte for byte, with the system's own
// reasons in the error messages. Paths are byte strings in the system's 8-bit encoding.
namespace morvane {

// The whole content of a file. Throws FileOpenError naming the full path when the file
// cannot be opened or read (a folder counts as a file that cannot be opened).
FileBytes ReadWholeFile(const std::string& path);

// Replaces the file at `path` with `bytes`, or creates it. An existing file is replaced in one
// step by a temporary file written beside it and flushed to disk first, so it is never left
// half-written; a new file is created exclusively and removed again if the write fails.
// Throws FileCreateError naming the full path when the file cannot be created or may not be
// replaced, StreamWriteError on a short write.
void WriteWholeFile(const std::string& path, std::string_view bytes);

// True when the file system reports the path as a folder. Empty text is no folder.
bool IsFolder(const std::string& path);

// The path made absolute against the current folder, as the system would expand it.
std::string FullPathOf(const std::string& path);

// The system's text for an error code of its file functions.
std::string SystemErrorText(int code);

} // namespace morvane
