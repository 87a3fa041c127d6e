#include "platform/code_page.h"

#include <windows.h>

namespace morvane {

std::bitset<256> SystemLeadBytes() {
    std::bitset<256> lead;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (IsDBCSLeadByte(static_cast<BYTE>(byte))) {
            lead.set(byte);
        }
    }
    return lead;
}

} // namespace morvane
