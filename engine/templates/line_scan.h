#pragma once

// Finding, thirty-two bytes at a time, where a source line starts after its blanks, where its
// first "=" stands and where it ends. Lines end as everywhere in the engine (see
// `NextLineStart`): at a CR, an LF or a NUL.
#include "engine/templates/byte_classes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace morvane {

// Where a line's text starts after its blanks, where its first "=" stands, where it ends,
// and where the first space or tab after its start stands when that comes before the "="
// (npos otherwise).
struct ScannedLine {
    std::size_t start = std::string_view::npos;
    std::size_t equals = std::string_view::npos;
    std::size_t end = 0;
    std::size_t firstBlank = std::string_view::npos;
};

namespace line_scan_detail {

// Takes the classes of the bytes from `base` on, `live` marking those still in the line;
// true once the line's end is among them.
inline bool TakeClasses(ScannedLine& line, std::size_t base, ByteClasses classes,
                        std::uint32_t live) {
    if (line.start == std::string_view::npos) {
        const std::uint32_t stops = (classes.above32 | classes.lineEnds) & live;
        if (stops == 0) {
            return false;
        }
        const int start = std::countr_zero(stops);
        line.start = base + static_cast<std::size_t>(start);
        live &= ~((std::uint32_t{1} << start) - 1);
    }
    const std::uint32_t ends = classes.lineEnds & live;
    const std::uint32_t inLine = ends != 0 ? live & ((ends & (0u - ends)) - 1) : live;
    if (line.equals == std::string_view::npos) {
        const std::uint32_t equals = classes.equals & inLine;
        const std::uint32_t beforeEquals = equals != 0 ? (equals & (0u - equals)) - 1 : inLine;
        const std::uint32_t blanks = classes.blanks & inLine & beforeEquals;
        if (blanks != 0 && line.firstBlank == std::string_view::npos) {
            line.firstBlank = base + static_cast<std::size_t>(std::countr_zero(blanks));
        }
        if (equals != 0) {
            line.equals = base + static_cast<std::size_t>(std::countr_zero(equals));
        }
    }
    if (ends != 0) {
        line.end = base + static_cast<std::size_t>(std::countr_zero(ends));
        return true;
    }
    return false;
}

// The classes of the thirty-two bytes at `at`, sixteen at a time.
inline ByteClasses ClassifyThirtyTwo(const char* at) {
    const ByteClasses low = ClassifySixteen(at);
    const ByteClasses high = ClassifySixteen(at + 16);
    return {low.lineEnds | high.lineEnds << 16, low.equals | high.equals << 16,
            low.blanks | high.blanks << 16, low.above32 | high.above32 << 16};
}

} // namespace line_scan_detail

// Scans the line of `bytes` that starts at `at`; a typical setting line takes one step.
inline ScannedLine ScanLine(std::string_view bytes, std::size_t at) {
    using line_scan_detail::ClassifyThirtyTwo;
    using line_scan_detail::TakeClasses;
    ScannedLine line;
    for (; at + 32 <= bytes.size(); at += 32) {
        if (TakeClasses(line, at, ClassifyThirtyTwo(bytes.data() + at), 0xFFFFFFFFu)) {
            return line;
        }
    }
    // The last bytes, fewer than thirty-two, through a zero-padded copy: the padding is NUL,
    // a line end, which stands for the end of the text.
    char tail[32] = {};
    std::memcpy(tail, bytes.data() + at, bytes.size() - at);
    TakeClasses(line, at, ClassifyThirtyTwo(tail), 0xFFFFFFFFu);
    return line;
}

} // namespace morvane
