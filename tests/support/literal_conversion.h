#pragma once

#include "engine/code_page.h"
#include "engine/line_list.h"

#include <cstddef>

namespace morvane::test {

// The conversion written step by step as its rules read, searching every source line anew for
// every template line. Slow but plain: the engine's version must give the same lines.
LineList LiteralConvertLines(const LineList& templateLines, std::size_t headerCount,
                             const LineList& sourceLines, const CodePage& codePage);

} // namespace morvane::test
