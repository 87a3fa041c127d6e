#include "engine/text/byte_hash.h"

#include <bit>
#include <cstring>

namespace morvane {
namespace {

// A GCC and Clang extension on every 64-bit system this program is built for.
__extension__ typedef unsigned __int128 WideProduct;

constexpr std::uint64_t kMixes[4] = {0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull,
                                     0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull};

// `count` bytes (at most eight) as a little-endian number, whatever the system's own order.
std::uint64_t LittleEndianWord(const char* bytes, std::size_t count) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, count);
    } else {
        for (std::size_t i = count; i-- > 0;) {
            word = (word << 8) | static_cast<unsigned char>(bytes[i]);
        }
    }
    return word;
}

// The 128-bit product of two words folded to 64 bits: every bit of each reaches the result.
std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const WideProduct product = static_cast<WideProduct>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

} // namespace

std::uint64_t HashOfBytes(std::string_view bytes, std::uint64_t seed) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t hash = seed ^ kMixes[0];
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (left <= 16) {
        // Short texts (names) in at most two loads, overlapping where they must.
        if (left >= 8) {
            first = LittleEndianWord(at, 8);
            last = LittleEndianWord(at + left - 8, 8);
        } else if (left >= 4) {
            first = LittleEndianWord(at, 4);
            last = LittleEndianWord(at + left - 4, 4);
        } else if (left > 0) {
            first = (std::uint64_t{static_cast<unsigned char>(at[0])} << 16) |
                    (std::uint64_t{static_cast<unsigned char>(at[left / 2])} << 8) |
                    static_cast<unsigned char>(at[left - 1]);
        }
    } else {
        // Long texts (a whole preset) in three lanes of sixteen bytes, which the processor
        // works on side by side.
        if (left > 48) {
            std::uint64_t second = hash;
            std::uint64_t third = hash;
            for (; left > 48; at += 48, left -= 48) {
                hash =
                    Fold(LittleEndianWord(at, 8) ^ kMixes[1], LittleEndianWord(at + 8, 8) ^ hash);
                second = Fold(LittleEndianWord(at + 16, 8) ^ kMixes[2],
                              LittleEndianWord(at + 24, 8) ^ second);
                third = Fold(LittleEndianWord(at + 32, 8) ^ kMixes[3],
                             LittleEndianWord(at + 40, 8) ^ third);
            }
            hash ^= second ^ third;
        }
        for (; left > 16; at += 16, left -= 16) {
            hash = Fold(LittleEndianWord(at, 8) ^ kMixes[1], LittleEndianWord(at + 8, 8) ^ hash);
        }
        // The last sixteen bytes of the text, some of them read already.
        first = LittleEndianWord(at + left - 16, 8);
        last = LittleEndianWord(at + left - 8, 8);
    }
    return Fold(kMixes[1] ^ bytes.size(), Fold(first ^ kMixes[1], last ^ hash));
}

} // namespace morvane
