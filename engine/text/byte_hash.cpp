#include "engine/text/byte_hash.h"

namespace morvane::byte_hash {

std::uint64_t HashOfLongBytes(std::string_view bytes, std::uint64_t seed) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    std::uint64_t hash = seed ^ kMixes[0];
    // Three lanes of sixteen bytes, which the processor works on side by side.
    if (left > 48) {
        std::uint64_t second = hash;
        std::uint64_t third = hash;
        for (; left > 48; at += 48, left -= 48) {
            hash = Fold(LittleEndianWord(at, 8) ^ kMixes[1], LittleEndianWord(at + 8, 8) ^ hash);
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
    const std::uint64_t first = LittleEndianWord(at + left - 16, 8);
    const std::uint64_t last = LittleEndianWord(at + left - 8, 8);
    return Fold(kMixes[1] ^ bytes.size(), Fold(first ^ kMixes[1], last ^ hash));
}

} // namespace morvane::byte_hash
