/*
 * Builds an open-addressing hash table over the names once, then answers each lookup by probing
 * from the name's hash until a match or an empty slot.
 */
#include "engine/modern/name_set.h"

#include <bit>

namespace morvane {

NameSet::NameSet(std::vector<std::string_view> names)
    : names_(std::move(names)),
      slots_(std::bit_ceil(std::max<std::size_t>(16, 4 * names_.size()))) {
    // The size is a power of two, so masking wraps a probe: 5 names give 32 slots and mask 31.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = 0; place < names_.size(); ++place) {
        const std::string_view name = names_[place];
        // No name may be empty, since front() and back() need a byte.
        firstBytes_.set(static_cast<unsigned char>(name.front()));
        lengthsAndLastBytes_.set(LengthAndLastByte(name));
        std::size_t slot = HashOfBytes(name, 0) & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint16_t>(place + 1);
    }
}

int NameSet::Place(const HashedName& name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = name.hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t place = slots_[slot] - 1u;
        if (names_[place] == name.text) {
            return static_cast<int>(place);
        }
    }
    return -1;
}

} // namespace morvane
