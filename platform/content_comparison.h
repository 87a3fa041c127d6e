#pragma once

#include "platform/files.h"

#include <string_view>

namespace morvane {

// Whether `content` makes exactly `bytes`, piece by piece.
bool ContentMakes(const FileContent& content, std::string_view bytes);

// Files no larger than this are read to see whether they already hold what would replace them;
// larger ones are replaced without looking. Comparing asks the content for its bytes once more
// where they differ: cheap for a preset of up to a megabyte, converted ahead and held in
// memory, not for a larger one, converted again as it is written.
inline constexpr std::size_t kLargestFileCompared = 1024 * 1024;

} // namespace morvane
