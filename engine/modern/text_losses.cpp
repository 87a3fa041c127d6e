/*
 * Gathers, over any number of texts, what XML cannot hold, and words it as one note. Nothing
 * resets what Add has found, so each setting needs an object of its own.
 */
#include "engine/modern/text_losses.h"

#include "engine/text/xml_value.h"

namespace morvane {

void TextLosses::Add(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (IsDroppedFromXml(byte) && controls_.find(byte) == std::string::npos) {
            controls_.push_back(byte);
        }
        // U+FFFE and U+FFFF are EF BF BE and EF BF BF.
        if (byte == '\xEF' && text.substr(i + 1, 1) == "\xBF") {
            // The match at i + 1 keeps i + 2 within text.size(), where substr gives an empty view
            // instead of throwing. A text cut off after EF BF therefore sets neither flag.
            nonFFFE_ = nonFFFE_ || text.substr(i + 2, 1) == "\xBE";
            nonFFFF_ = nonFFFF_ || text.substr(i + 2, 1) == "\xBF";
        }
    }
}

std::string TextLosses::Note(std::string_view what) const {
    std::string note;
    if (!controls_.empty()) {
        constexpr char kHex[] = "0123456789ABCDEF";
        note += controls_.size() == 1 ? "the control character " : "the control characters ";
        for (std::size_t i = 0; i < controls_.size(); ++i) {
            // Unsigned, so that neither half can index kHex below zero: 0x1B gives "1", then "B".
            const auto code = static_cast<unsigned char>(controls_[i]);
            note += i == 0 ? "0x" : ", 0x";
            note.push_back(kHex[code >> 4]);
            note.push_back(kHex[code & 0x0F]);
        }
        note += " left out of its text";
    }
    if (nonFFFE_ || nonFFFF_) {
        note += note.empty() ? "" : ", ";
        note += nonFFFE_ && nonFFFF_ ? "the noncharacters U+FFFE and U+FFFF"
                : nonFFFE_           ? "the noncharacter U+FFFE"
                                     : "the noncharacter U+FFFF";
        note += " written as references to its bytes";
    }
    if (note.empty()) {
        return {};
    }
    return std::string(what) + " (" + note + ", as XML cannot hold them)";
}

} // namespace morvane
