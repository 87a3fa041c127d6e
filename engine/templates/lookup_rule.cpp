#include "engine/templates/lookup_rule.h"

#include "engine/templates/lowered_words.h"

namespace morvane {

// A removed byte is always a whole one-byte character, so which bytes are second bytes never
// changes from step to step and the source text's own reading decides for all three.
void NormaliseLoweredInto(std::string_view text, const CodePage& codePage, std::string& normal) {
    // Never longer than the text: written through a pointer, then cut to length.
    normal.resize(text.size());
    char* out = normal.data();
    const bool doubleByte = codePage.IsDoubleByte();
    bool secondByte = false;
    // The last byte kept was an "=" that starts a character and no space has been absorbed
    // after it yet.
    bool afterEquals = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = LoweredByte(text[i]);
        if (secondByte) {
            secondByte = false;
            *out++ = byte;
            afterEquals = false;
            continue;
        }
        if (byte == ' ' && i + 1 < text.size() && text[i + 1] == '=') {
            continue;
        }
        if (byte == '\t') {
            continue;
        }
        if (byte == ' ' && afterEquals) {
            afterEquals = false;
            continue;
        }
        *out++ = byte;
        afterEquals = byte == '=';
        secondByte = doubleByte && i + 1 < text.size() &&
                     codePage.IsLeadByte(static_cast<unsigned char>(byte));
    }
    normal.resize(static_cast<std::size_t>(out - normal.data()));
}

bool OccursLowered(std::string_view key, std::string_view text) {
    if (key.empty() || key.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + key.size() <= text.size(); ++start) {
        std::size_t matched = 0;
        while (matched < key.size() && LoweredByte(text[start + matched]) == key[matched]) {
            ++matched;
        }
        if (matched == key.size()) {
            return true;
        }
    }
    return false;
}

} // namespace morvane
