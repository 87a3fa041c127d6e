#pragma once

// Classifying sixteen bytes at once for the source scan: which are line ends, "=", blanks,
// and bytes a trim keeps. SSE2 on x86-64; elsewhere a byte at a time, with the same answer.
#include <cstdint>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace morvane {

// Which of sixteen bytes belong to the classes a line scan looks for: bit i stands for byte i.
struct ByteClasses {
    std::uint32_t lineEnds = 0; // CR, LF or NUL
    std::uint32_t equals = 0;
    std::uint32_t blanks = 0;  // space or tab
    std::uint32_t above32 = 0; // what a trim keeps
};

// The classes of the sixteen bytes at `at`, a byte at a time.
inline ByteClasses ClassifySixteenBytewise(const char* at) {
    ByteClasses classes;
    for (std::uint32_t i = 0; i < 16; ++i) {
        const char byte = at[i];
        const std::uint32_t bit = std::uint32_t{1} << i;
        classes.lineEnds |= byte == '\r' || byte == '\n' || byte == '\0' ? bit : 0;
        classes.equals |= byte == '=' ? bit : 0;
        classes.blanks |= byte == ' ' || byte == '\t' ? bit : 0;
        classes.above32 |= static_cast<unsigned char>(byte) > 32 ? bit : 0;
    }
    return classes;
}

#if defined(__SSE2__) || defined(_M_X64)
// The same sixteen at once with SSE2, which every x86-64 processor has.
inline ByteClasses ClassifySixteen(const char* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const auto maskOf = [](__m128i matches) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(matches));
    };
    const auto is = [&](char byte) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(byte)); };
    ByteClasses classes;
    classes.lineEnds = maskOf(_mm_or_si128(_mm_or_si128(is('\r'), is('\n')), is('\0')));
    classes.equals = maskOf(is('='));
    classes.blanks = maskOf(_mm_or_si128(is(' '), is('\t')));
    // Unsigned: a byte is at most 32 when subtracting 32 with saturation leaves zero.
    const __m128i atMost32 =
        _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(32)), _mm_setzero_si128());
    classes.above32 = ~maskOf(atMost32) & 0xFFFFu;
    return classes;
}
#else
inline ByteClasses ClassifySixteen(const char* at) {
    return ClassifySixteenBytewise(at);
}
#endif

} // namespace morvane
