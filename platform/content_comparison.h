#pragma once

#include "platform/files.h"

#include <string_view>

namespace morvane {

// Whether `content` makes exactly `bytes`, piece by piece.
bool ContentMakes(const FileContent& content, std::string_view bytes);

// Files no larger than this are read to see whether they already hold what would replace them;
// larger ones are replaced without looking (no preset comes near it).
inline constexpr std::size_t kLargestFileCompared = 16 * 1024 * 1024;

} // namespace morvane
