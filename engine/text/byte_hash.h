#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace morvane {

namespace byte_hash {

// A GCC and Clang extension on every 64-bit system this program is built for.
__extension__ typedef unsigned __int128 WideProduct;

inline constexpr std::uint64_t kMixes[4] = {0xA0761D6478BD642Full, 0xE7037ED1A0B428DBull,
                                            0x8EBC6AF09C88C6E3ull, 0x589965CC75374CC3ull};

// `count` bytes (at most eight) as a little-endian number, whatever the system's own order.
inline std::uint64_t LittleEndianWord(const char* bytes, std::size_t count) {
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
inline std::uint64_t Fold(std::uint64_t a, std::uint64_t b) {
    const WideProduct product = static_cast<WideProduct>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

// The hash of a text of 17 bytes or more.
std::uint64_t HashOfLongBytes(std::string_view bytes, std::uint64_t seed);

} // namespace byte_hash

// A 64-bit hash of `bytes`, read eight at a time, the same on every system. Different seeds
// give independent hashes. Not meant to withstand a chosen input: what it decides is checked
// against the bytes themselves wherever a collision would matter. Names, nearly all of 32
// bytes or fewer, are hashed where they are asked for, without a call.
inline std::uint64_t HashOfBytes(std::string_view bytes, std::uint64_t seed) {
    using namespace byte_hash;
    const char* const at = bytes.data();
    const std::size_t size = bytes.size();
    std::uint64_t hash = seed ^ kMixes[0];
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (size > 32) {
        return HashOfLongBytes(bytes, seed);
    }
    if (size > 16) {
        // The first sixteen bytes, then the last sixteen, some of them read already.
        hash = Fold(LittleEndianWord(at, 8) ^ kMixes[1], LittleEndianWord(at + 8, 8) ^ hash);
        first = LittleEndianWord(at + size - 16, 8);
        last = LittleEndianWord(at + size - 8, 8);
    } else if (size >= 8) {
        // Short texts in at most two loads, overlapping where they must.
        first = LittleEndianWord(at, 8);
        last = LittleEndianWord(at + size - 8, 8);
    } else if (size >= 4) {
        first = LittleEndianWord(at, 4);
        last = LittleEndianWord(at + size - 4, 4);
    } else if (size > 0) {
        first = (std::uint64_t{static_cast<unsigned char>(at[0])} << 16) |
                (std::uint64_t{static_cast<unsigned char>(at[size / 2])} << 8) |
                static_cast<unsigned char>(at[size - 1]);
    }
    return Fold(kMixes[1] ^ size, Fold(first ^ kMixes[1], last ^ hash));
}

// `HashOfBytes(bytes, firstSeed)` and `HashOfBytes(bytes, secondSeed)`, a long text read once
// for both.
std::array<std::uint64_t, 2> TwoHashesOfBytes(std::string_view bytes, std::uint64_t firstSeed,
                                              std::uint64_t secondSeed);

// A name with its hash, worked out once for the several tables that look the name up.
struct HashedName {
    explicit HashedName(std::string_view name) : text(name), hash(HashOfBytes(name, 0)) {}
    std::string_view text;
    std::uint64_t hash;
};

} // namespace morvane
