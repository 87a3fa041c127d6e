#pragma once

#include <cstdint>
#include <string_view>

namespace morvane {

// A 64-bit hash of `bytes`, read eight at a time, the same on every system. Different seeds
// give independent hashes. Not meant to withstand a chosen input: what it decides is checked
// against the bytes themselves wherever a collision would matter.
std::uint64_t HashOfBytes(std::string_view bytes, std::uint64_t seed);

// A name with its hash, worked out once for the several tables that look the name up.
struct HashedName {
    explicit HashedName(std::string_view name) : text(name), hash(HashOfBytes(name, 0)) {}
    std::string_view text;
    std::uint64_t hash;
};

} // namespace morvane
