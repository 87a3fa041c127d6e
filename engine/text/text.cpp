/*
 * Trims, checks, lowers, searches and copies byte strings; the functions share no state, and only
 * IsUtf8 looks at characters rather than bytes. A position from FindText fits CopyText as it
 * stands, both counting from 1. CopyText raises 0 to 1, however, so a miss has to be tested for
 * before copying.
 */
#include "engine/text/text.h"

namespace morvane {

std::string TrimBlanks(std::string_view text) {
    return std::string(TrimBlanksView(text));
}

bool IsUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // How many bytes follow, and the range the first of them must fall in (which rules out
        // overlong forms, surrogates and values past U+10FFFF).
        std::size_t follow = 0;
        unsigned low = 0x80;
        unsigned high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            follow = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            follow = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            follow = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // `size - i` counts the lead byte too, so it must exceed `follow`; testing it first keeps
        // bytes[i + 1] within the text. E0 80 80 is refused here, as 0x80 lies below the bound
        // 0xA0.
        if (size - i <= follow || bytes[i + 1] < low || bytes[i + 1] > high) {
            return false;
        }
        // Starts at 2 because the first following byte has just passed its narrower range.
        for (std::size_t k = 2; k <= follow; ++k) {
            if (!ContinuesUtf8Character(static_cast<char>(bytes[i + k]))) {
                return false;
            }
        }
        i += follow + 1;
    }
    return true;
}

std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    for (char& byte : lowered) {
        if (byte >= 'A' && byte <= 'Z') {
            byte = static_cast<char>(byte + ('a' - 'A'));
        }
    }
    return lowered;
}

std::int64_t FindText(std::string_view pattern, std::string_view text) {
    if (pattern.empty() || text.empty()) {
        return 0;
    }
    const auto found = text.find(pattern);
    return found == std::string_view::npos ? 0 : static_cast<std::int64_t>(found) + 1;
}

std::string CopyText(std::string_view text, std::int64_t from, std::int64_t count) {
    const auto length = static_cast<std::int64_t>(text.size());
    // `count` is not shortened to match: from -2 with count 3 gives the first three bytes.
    if (from < 1) {
        from = 1;
    }
    if (from > length || count <= 0) {
        return {};
    }
    // Comparing `count` with what is left avoids adding it to `from`, which could overflow for a
    // huge count. With length 5, from 4 and count 10, two bytes are left and copied.
    const std::int64_t available = length - from + 1;
    return std::string(
        text.substr(static_cast<std::size_t>(from - 1),
                    static_cast<std::size_t>(count < available ? count : available)));
}

} // namespace morvane
