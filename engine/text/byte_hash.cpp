#include "engine/text/byte_hash.h"

#include <bit>
#include <cstring>

namespace morvane {
namespace {

constexpr std::uint64_t kOddConstant = 0x9E3779B97F4A7C15ull;

// Eight bytes as a little-endian number, whatever the system's own order.
std::uint64_t LittleEndianWord(const char* bytes, std::size_t count) {
    if constexpr (std::endian::native == std::endian::little) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, count);
        return word;
    } else {
        std::uint64_t word = 0;
        for (std::size_t i = count; i-- > 0;) {
            word = (word << 8) | static_cast<unsigned char>(bytes[i]);
        }
        return word;
    }
}

// Spreads every bit of `hash` over all the others.
std::uint64_t Finish(std::uint64_t hash) {
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    hash ^= hash >> 32;
    hash *= 0xD6E8FEB86659FD93ull;
    return hash ^ (hash >> 32);
}

} // namespace

std::uint64_t HashOfBytes(std::string_view bytes, std::uint64_t seed) {
    std::uint64_t hash = seed ^ (bytes.size() * kOddConstant);
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    // Long texts (a whole preset) in four lanes of eight bytes, which the processor works on
    // side by side, then merged.
    if (left >= 64) {
        std::uint64_t lanes[4] = {hash, hash + kOddConstant, hash ^ 0xD6E8FEB86659FD93ull,
                                  hash - kOddConstant};
        for (; left >= 32; at += 32, left -= 32) {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                lanes[lane] = std::rotl(
                    (lanes[lane] ^ LittleEndianWord(at + 8 * lane, 8)) * kOddConstant, 31);
            }
        }
        hash =
            lanes[0] ^ std::rotl(lanes[1], 17) ^ std::rotl(lanes[2], 31) ^ std::rotl(lanes[3], 47);
    }
    for (; left >= 8; at += 8, left -= 8) {
        hash = std::rotl((hash ^ LittleEndianWord(at, 8)) * kOddConstant, 31);
    }
    // The last one to seven bytes, read in at most two loads: four and four overlapping, or
    // the first, middle and last byte.
    if (left >= 4) {
        const std::uint64_t tail =
            LittleEndianWord(at, 4) | (LittleEndianWord(at + left - 4, 4) << 32);
        hash = std::rotl((hash ^ tail) * kOddConstant, 31);
    } else if (left > 0) {
        const std::uint64_t tail = static_cast<unsigned char>(at[0]) |
                                   (std::uint64_t{static_cast<unsigned char>(at[left / 2])} << 8) |
                                   (std::uint64_t{static_cast<unsigned char>(at[left - 1])} << 16);
        hash = std::rotl((hash ^ tail) * kOddConstant, 31);
    }
    return Finish(hash);
}

} // namespace morvane
