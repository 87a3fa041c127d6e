#pragma once

#include "engine/templates/lowered_words.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The lower-case keys a template looks up, numbered 0 to Size()-1, built once per template.
// A key holds no blank and is at most kLongestKey bytes, as every template key does.
class KeyTable {
public:
    static constexpr std::size_t kLongestKey = 63;
    // For each lowered last byte, bit n is set when some key of n bytes ends in it.
    using ShapeTable = std::array<std::uint64_t, 256>;

    // Empty keys and repeats are left out. Throws std::invalid_argument for a key with a
    // blank or longer than kLongestKey.
    explicit KeyTable(const std::vector<std::string>& keys);

    std::size_t Size() const { return names_.size(); }
    std::optional<std::size_t> IdOf(std::string_view key) const;
    const std::string& NameOf(std::size_t id) const { return names_[id]; }
    bool KeysAreAscii() const { return keysAreAscii_; }

    // Keys of one size ending in one byte form a shape group; a shape table's bit stays set
    // while some key of its group is still looked for.
    const ShapeTable& Shapes() const { return lengthsByLastByte_; }
    std::uint16_t ShapeGroupOf(std::size_t id) const { return shapeGroupOf_[id]; }
    const std::vector<std::uint16_t>& ShapeGroupSizes() const { return shapeGroupSizes_; }

    // The id of the key that `keyPart` spells with its letters lowered, if its shape is still
    // set in `shapes`. Found without copying the text: a test of length and last byte turns
    // most texts away, the rest are looked up by length and first and last byte and compared
    // eight bytes at a time. `readable` is a range of bytes around `keyPart` that may be read.
    // Inline: it runs for most source lines.
    std::optional<std::size_t> IdOfLowered(std::string_view keyPart, std::string_view readable,
                                           const ShapeTable& shapes) const {
        const std::size_t size = keyPart.size();
        if (size == 0 || size > kLongestKey) {
            return std::nullopt;
        }
        const char last = LoweredByte(keyPart.back());
        if (((shapes[static_cast<unsigned char>(last)] >> size) & 1) == 0) {
            return std::nullopt;
        }
        const std::size_t mask = buckets_.size() - 1;
        for (std::size_t bucket =
                 BucketOf(size, LoweredByte(keyPart.front()), last, buckets_.size());
             buckets_[bucket] != 0; bucket = (bucket + 1) & mask) {
            const std::size_t id = buckets_[bucket] - 1;
            if (names_[id].size() == size &&
                EqualsLoweredWords(keyPart, readable, &nameWords_[nameWordStart_[id]])) {
                return id;
            }
        }
        return std::nullopt;
    }

private:
    // Where the table starts looking for a key of `size` bytes whose first and last bytes,
    // lowered, are `first` and `last`: three bytes' worth are enough to spread a template's
    // keys, and they cost no word loads.
    static std::size_t BucketOf(std::size_t size, char first, char last, std::size_t bucketCount) {
        const std::uint32_t mixed = static_cast<std::uint32_t>(size) * 0x9E3779B1u ^
                                    static_cast<unsigned char>(first) * 0x85EBCA77u ^
                                    static_cast<unsigned char>(last) * 0xC2B2AE3Du;
        return (mixed ^ (mixed >> 15)) & (bucketCount - 1);
    }

    std::vector<std::string> names_;
    // Each name as zero-padded words of eight bytes, all names one after the other, for
    // comparing eight bytes at a time; a name's words start at nameWordStart_[id].
    std::vector<std::uint64_t> nameWords_;
    std::vector<std::size_t> nameWordStart_;
    // Open addressing over the keys' sizes and first and last bytes, at most a quarter full:
    // id + 1, or 0 for an empty bucket.
    std::vector<std::uint32_t> buckets_;
    ShapeTable lengthsByLastByte_{};
    std::vector<std::uint16_t> shapeGroupOf_;
    std::vector<std::uint16_t> shapeGroupSizes_;
    bool keysAreAscii_ = true;
};

} // namespace morvane
