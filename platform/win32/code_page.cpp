#include "platform/code_page.h"

#include <windows.h>

namespace morvane {

std::bitset<256> SystemLeadBytes() {
    // The ANSI code page the system gives this program (936 on Simplified Chinese Windows).
    const UINT codePage = GetACP();
    std::bitset<256> lead;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte))) {
            lead.set(byte);
        }
    }
    return lead;
}

} // namespace morvane
