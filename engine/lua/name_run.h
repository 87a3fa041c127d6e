#pragma once

// How far a run of the bytes a Lua name holds (letters, digits, "_") goes: sixteen bytes a
// step with SSE2 on x86-64, a byte at a time elsewhere and for the last few bytes.
#include <cstddef>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace morvane {

inline bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The offset of the first byte from `at` on that no name holds, or the text's size.
inline std::size_t EndOfNameRunBytewise(std::string_view text, std::size_t at) {
    while (at < text.size() && IsNameByte(text[at])) {
        ++at;
    }
    return at;
}

#if defined(__SSE2__) || defined(_M_X64)
inline std::size_t EndOfNameRun(std::string_view text, std::size_t at) {
    // Signed comparisons only: a byte is in a range of `count` from `first` when, shifted so
    // that `first` lands on the smallest signed byte, it falls below the smallest plus `count`.
    const auto inRange = [](__m128i bytes, char first, int count) {
        const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(static_cast<char>(first + 128)));
        return _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + count)));
    };
    for (; at + 16 <= text.size(); at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        const __m128i letters = inRange(_mm_or_si128(bytes, _mm_set1_epi8(0x20)), 'a', 26);
        const __m128i digits = inRange(bytes, '0', 10);
        const __m128i underscores = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('_'));
        const unsigned names = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(letters, digits), underscores)));
        if (names != 0xFFFFu) {
            return at + static_cast<std::size_t>(__builtin_ctz(~names));
        }
    }
    return EndOfNameRunBytewise(text, at);
}
#else
inline std::size_t EndOfNameRun(std::string_view text, std::size_t at) {
    return EndOfNameRunBytewise(text, at);
}
#endif

} // namespace morvane
