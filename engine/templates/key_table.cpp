/*
 * Builds the lookup structures over a template's keys. The constructor numbers the distinct keys
 * in order of first appearance, then fills the packed words, shape groups and hash buckets that
 * IdOfLowered reads. An id indexes the names, word starts and group numbers alike, so these grow
 * together.
 */
#include "engine/templates/key_table.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

namespace morvane {

KeyTable::KeyTable(const std::vector<std::string>& keys) {
    std::unordered_set<std::string_view> seen;
    for (const auto& key : keys) {
        // The views point into `keys`, which does not change here; views into names_ could dangle
        // when it grows.
        if (!key.empty() && seen.insert(key).second) {
            names_.push_back(key);
        }
    }
    // A power of two, because probing wraps with a mask: 100 keys get 512 buckets. The spare room
    // guarantees an empty bucket to end each probe.
    std::size_t bucketCount = 64;
    while (bucketCount < names_.size() * 4) {
        bucketCount *= 2;
    }
    buckets_.resize(bucketCount);
    for (std::size_t id = 0; id < names_.size(); ++id) {
        const std::string& name = names_[id];
        if (name.size() > kLongestKey || name.find_first_of(" \t") != std::string::npos) {
            throw std::invalid_argument("a template key with a blank or too long: " + name);
        }
        nameWordStart_.push_back(nameWords_.size());
        for (std::size_t at = 0; at < name.size(); at += 8) {
            nameWords_.push_back(
                LoadWord(name.data() + at, std::min<std::size_t>(name.size() - at, 8), name));
        }
        keysAreAscii_ = keysAreAscii_ && std::none_of(name.begin(), name.end(), [](char byte) {
                            return static_cast<unsigned char>(byte) >= 0x80;
                        });
        // The length check above keeps this shift below 64.
        lengthsByLastByte_[static_cast<unsigned char>(name.back())] |= std::uint64_t{1}
                                                                       << name.size();
        // Joins the group of the first earlier key with the same size and last byte, or opens a
        // new one.
        std::size_t group = 0;
        while (group < id &&
               (names_[group].size() != name.size() || names_[group].back() != name.back())) {
            ++group;
        }
        group = group < id ? shapeGroupOf_[group] : shapeGroupSizes_.size();
        if (group == shapeGroupSizes_.size()) {
            shapeGroupSizes_.push_back(0);
        }
        shapeGroupOf_.push_back(static_cast<std::uint16_t>(group));
        ++shapeGroupSizes_[group];
        std::size_t bucket = BucketOf(name.size(), name.front(), name.back(), bucketCount);
        while (buckets_[bucket] != 0) {
            bucket = (bucket + 1) & (bucketCount - 1);
        }
        buckets_[bucket] = static_cast<std::uint32_t>(id + 1);
    }
}

// Compares exactly, without lowering, so callers pass the key already lower-cased.
std::optional<std::size_t> KeyTable::IdOf(std::string_view key) const {
    for (std::size_t id = 0; id < names_.size(); ++id) {
        if (names_[id] == key) {
            return id;
        }
    }
    return std::nullopt;
}

} // namespace morvane
