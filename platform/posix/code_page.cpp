#include "platform/code_page.h"

namespace morvane {

// POSIX systems hand out file names and text in UTF-8 or a single-byte locale; neither
// puts an ASCII byte inside a multi-byte character, so byte rules are exact there.
std::bitset<256> SystemLeadBytes() {
    return {};
}

} // namespace morvane
