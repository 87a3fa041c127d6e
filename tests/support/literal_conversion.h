#pragma once

#include "engine/text/code_page.h"
#include "engine/text/line_list.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane::test {

// Every occurrence of `oldPattern`, found from the left in the original text and never
// overlapping, replaced by `newText`. An occurrence that would start on the second byte of a
// two-byte character is passed over.
std::string ReplaceEvery(std::string_view text, std::string_view oldPattern,
                         std::string_view newText, const CodePage& codePage);

// The conversion written step by step as its rules read, searching every source line anew for
// every template line. Slow but plain: the engine's version must give the same lines.
LineList LiteralConvertLines(const LineList& templateLines, std::size_t headerCount,
                             const LineList& sourceLines, const CodePage& codePage);

} // namespace morvane::test
