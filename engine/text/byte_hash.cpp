#include "engine/text/byte_hash.h"

namespace morvane::byte_hash {
namespace {

// The hashes of a text of 17 bytes or more under each of `seeds`, worked out in one pass over
// the text: a long preset is read from memory once for all of them.
template <std::size_t N>
std::array<std::uint64_t, N> HashesOfLongBytes(std::string_view bytes,
                                               const std::array<std::uint64_t, N>& seeds) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    std::array<std::uint64_t, N> hashes;
    for (std::size_t i = 0; i < N; ++i) {
        hashes[i] = seeds[i] ^ kMixes[0];
    }
    // Three lanes of sixteen bytes, which the processor works on side by side.
    if (left > 48) {
        std::array<std::uint64_t, N> seconds = hashes;
        std::array<std::uint64_t, N> thirds = hashes;
        for (; left > 48; at += 48, left -= 48) {
            const std::uint64_t words[6] = {
                LittleEndianWord(at, 8) ^ kMixes[1],      LittleEndianWord(at + 8, 8),
                LittleEndianWord(at + 16, 8) ^ kMixes[2], LittleEndianWord(at + 24, 8),
                LittleEndianWord(at + 32, 8) ^ kMixes[3], LittleEndianWord(at + 40, 8)};
            for (std::size_t i = 0; i < N; ++i) {
                hashes[i] = Fold(words[0], words[1] ^ hashes[i]);
                seconds[i] = Fold(words[2], words[3] ^ seconds[i]);
                thirds[i] = Fold(words[4], words[5] ^ thirds[i]);
            }
        }
        for (std::size_t i = 0; i < N; ++i) {
            hashes[i] ^= seconds[i] ^ thirds[i];
        }
    }
    for (; left > 16; at += 16, left -= 16) {
        const std::uint64_t first = LittleEndianWord(at, 8) ^ kMixes[1];
        const std::uint64_t second = LittleEndianWord(at + 8, 8);
        for (std::size_t i = 0; i < N; ++i) {
            hashes[i] = Fold(first, second ^ hashes[i]);
        }
    }
    // The last sixteen bytes of the text, some of them read already.
    const std::uint64_t first = LittleEndianWord(at + left - 16, 8);
    const std::uint64_t last = LittleEndianWord(at + left - 8, 8);
    for (std::uint64_t& hash : hashes) {
        hash = Fold(kMixes[1] ^ bytes.size(), Fold(first ^ kMixes[1], last ^ hash));
    }
    return hashes;
}

} // namespace

std::uint64_t HashOfLongBytes(std::string_view bytes, std::uint64_t seed) {
    return HashesOfLongBytes<1>(bytes, {seed})[0];
}

} // namespace morvane::byte_hash

namespace morvane {

std::array<std::uint64_t, 2> TwoHashesOfBytes(std::string_view bytes, std::uint64_t firstSeed,
                                              std::uint64_t secondSeed) {
    if (bytes.size() > 32) {
        return byte_hash::HashesOfLongBytes<2>(bytes, {firstSeed, secondSeed});
    }
    return {HashOfBytes(bytes, firstSeed), HashOfBytes(bytes, secondSeed)};
}

} // namespace morvane
