/*
 * Builds the GBK lead-byte table and marks which bytes end a two-byte character.
 */
#include "engine/text/code_page.h"

namespace morvane {

CodePage CodePage::Chinese936() {
    std::bitset<256> lead;
    for (unsigned byte = 0x81; byte <= 0xFE; ++byte) {
        lead.set(byte);
    }
    return CodePage(lead);
}

std::vector<bool> CodePage::SecondBytes(std::string_view text) const {
    std::vector<bool> second(text.size(), false);
    if (!IsDoubleByte()) {
        return second;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) {
            // The skip keeps a second byte in the lead range from being taken as another lead.
            second[++i] = true;
        }
    }
    return second;
}

} // namespace morvane
