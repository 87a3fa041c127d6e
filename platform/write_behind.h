#pragma once

#include "platform/files.h"

#include <functional>
#include <string_view>

namespace morvane {

// Writes what `content` makes with `write`, as it makes it. Most files come in one piece,
// written at once; the later pieces of a long one are gathered into buffers and written on a
// thread of their own, in order, while the next are made. A failure of `write` reaches the
// caller by the next full buffer, or at the end.
void WriteContent(const FileContent& content, const std::function<void(std::string_view)>& write);

} // namespace morvane
