#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The lines of a text file, without their line ends, in file order.
using LineList = std::vector<std::string>;

// The high bit of every byte of `word` that is zero set; bits above the lowest may be set
// for bytes that are not zero, so only the lowest set bit is to be trusted.
constexpr std::uint64_t ZeroBytes(std::uint64_t word) {
    return (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
}

// Index of the first CR, LF or NUL at or after `at`, or the size of `bytes`. Eight bytes are
// looked at at once; on a little-endian machine the lowest flagged byte is the answer.
inline std::size_t LineEndFrom(std::string_view bytes, std::size_t at) {
    constexpr std::uint64_t kEveryCr = 0x0D0D0D0D0D0D0D0Dull;
    constexpr std::uint64_t kEveryLf = 0x0A0A0A0A0A0A0A0Aull;
    while (at + 8 <= bytes.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + at, 8);
        const std::uint64_t ends =
            ZeroBytes(word) | ZeroBytes(word ^ kEveryCr) | ZeroBytes(word ^ kEveryLf);
        if (ends != 0) {
            if constexpr (std::endian::native == std::endian::little) {
                return at + static_cast<std::size_t>(std::countr_zero(ends)) / 8;
            }
            break;
        }
        at += 8;
    }
    for (; at < bytes.size(); ++at) {
        const char byte = bytes[at];
        if (byte == '\r' || byte == '\n' || byte == '\0') {
            return at;
        }
    }
    return at;
}

// True when the text ends at `at`: its end, or a NUL byte, after which nothing counts.
inline bool TextEndsAt(std::string_view bytes, std::size_t at) {
    return at >= bytes.size() || bytes[at] == '\0';
}

// Where the next line starts after a line that stops at `stop` (a CR, an LF, a NUL or the
// end of `bytes`): CR LF, a lone CR and a lone LF each end a line; a NUL is not passed over.
inline std::size_t NextLineStart(std::string_view bytes, std::size_t stop) {
    if (stop < bytes.size() && bytes[stop] == '\r') {
        ++stop;
    }
    if (stop < bytes.size() && bytes[stop] == '\n') {
        ++stop;
    }
    return stop;
}

// Calls `visit` with each line of `bytes`, split as `SplitLines` splits them, without copying
// them; stops early when `visit` returns false.
template <typename Visitor> void ForEachLine(std::string_view bytes, Visitor&& visit) {
    for (std::size_t at = 0; !TextEndsAt(bytes, at);) {
        const std::size_t stop = LineEndFrom(bytes, at);
        if (!visit(bytes.substr(at, stop - at))) {
            return;
        }
        at = NextLineStart(bytes, stop);
    }
}

// CR LF, a lone CR and a lone LF each end a line; a last line without a line end still
// counts; everything from the first NUL byte on is ignored. Bytes are never converted.
LineList SplitLines(std::string_view bytes);

// Every line followed by CR LF, the last one included.
std::string JoinLines(const LineList& lines);

} // namespace morvane
