#pragma once

// Comparing a text, its ASCII letters lowered, with a lower-case key eight bytes at a time.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace morvane {

static_assert(std::endian::native == std::endian::little,
              "words are read and compared in little-endian byte order");

inline char LoweredByte(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// The `count` bytes (one to eight) at `at` as one word, zero above them. `readable` holds
// them and may hold more on either side: the word is then loaded whole and cut down, and
// only where it fits nowhere is it put together byte by byte.
inline std::uint64_t LoadWord(const char* at, std::size_t count, std::string_view readable) {
    std::uint64_t word = 0;
    if (readable.data() + readable.size() - at >= 8) {
        std::memcpy(&word, at, 8);
        return count == 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
    }
    if (at + count - readable.data() >= 8) {
        std::memcpy(&word, at + count - 8, 8);
        return word >> (8 * (8 - count));
    }
    for (std::size_t i = count; i-- > 0;) {
        word = (word << 8) | static_cast<unsigned char>(at[i]);
    }
    return word;
}

// The word with each of its bytes "A" to "Z" lowered, eight at a time.
inline std::uint64_t LoweredWord(std::uint64_t word) {
    const std::uint64_t low7 = word & 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;
    const std::uint64_t aboveZ = low7 + 0x2525252525252525ull;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~word & 0x8080808080808080ull;
    return word | (upper >> 2);
}

// `text` (not empty) lowered equals the lower-case key stored as zero-padded `words` of the
// same size; `readable` is a range around `text` that may be read.
inline bool EqualsLoweredWords(std::string_view text, std::string_view readable,
                               const std::uint64_t* words) {
    const std::size_t wholeWords = (text.size() - 1) / 8;
    const std::size_t tail = text.size() - 8 * wholeWords;
    for (std::size_t word = 0; word < wholeWords; ++word) {
        std::uint64_t loaded = 0;
        std::memcpy(&loaded, text.data() + 8 * word, 8);
        if (LoweredWord(loaded) != words[word]) {
            return false;
        }
    }
    return LoweredWord(LoadWord(text.data() + 8 * wholeWords, tail, readable)) == words[wholeWords];
}

} // namespace morvane
