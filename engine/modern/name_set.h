#pragma once

#include "engine/text/byte_hash.h"

#include <algorithm>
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
    // `Find` for a name not hashed yet, hashing it only as `Contains` does.
    int FindUnhashed(std::string_view name) const;

private:
    // `Find` once the name may be one of the list.
    int Place(const HashedName& name) const;

    std::vector<std::string_view> names_;
    // The place in `names_` + 1 of the name whose hash leads here, or 0; at most a quarter full.
    std::vector<std::uint16_t> slots_;
    // Whether a name of the list has a byte as its first byte, and a length with a byte as its
    // last byte: most other names are told apart by these alone.
    static constexpr std::size_t kLengths = 64;
    std::bitset<256> firstBytes_;
    std::bitset<kLengths * 256> lengthsAndLastBytes_;

    static std::size_t LengthAndLastByte(std::string_view name) {
        return std::min(name.size(), kLengths - 1) * 256 + static_cast<unsigned char>(name.back());
    }
    bool MayHold(std::string_view name) const {
        return !name.empty() && firstBytes_[static_cast<unsigned char>(name.front())] &&
               lengthsAndLastBytes_[LengthAndLastByte(name)];
    }
};

inline int NameSet::Find(const HashedName& name) const {
    return MayHold(name.text) ? Place(name) : -1;
}

inline int NameSet::FindUnhashed(std::string_view name) const {
    return MayHold(name) ? Place(HashedName(name)) : -1;
}

inline bool NameSet::Contains(std::string_view name) const {
    return MayHold(name) && Place(HashedName(name)) >= 0;
}

} // namespace morvane
