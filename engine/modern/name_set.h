#pragma once

#include "engine/text/byte_hash.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace morvane {

// A fixed list of names, asked many times over which of them a name is: one hash and, for a
// name of the list, one comparison.
class NameSet {
public:
    // The names must outlive the set (literals do).
    explicit NameSet(std::vector<std::string_view> names);
    NameSet(std::initializer_list<std::string_view> names)
        : NameSet(std::vector<std::string_view>(names)) {}

    // The place of `name` in the list, or -1 when it is none of them.
    int Find(const HashedName& name) const;
    // Whether `name` is one of the list, hashing it only when its length and its first and last
    // bytes are those of one.
    bool Contains(std::string_view name) const;

private:
    std::vector<std::string_view> names_;
    // The place in `names_` + 1 of the name whose hash leads here, or 0; at most a quarter full.
    std::vector<std::uint16_t> slots_;
    // Whether a name of the list has a byte as its first, its last byte: most other names
    // are told apart by these alone.
    std::bitset<256> firstBytes_;
    std::bitset<256> lastBytes_;
    std::size_t shortest_ = 0;
    std::size_t longest_ = 0;

    bool MayHold(std::string_view name) const;
};

} // namespace morvane
