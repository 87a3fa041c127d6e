#include "engine/modern/name_set.h"

#include <algorithm>
#include <bit>

namespace morvane {

NameSet::NameSet(std::vector<std::string_view> names)
    : names_(std::move(names)),
      slots_(std::bit_ceil(std::max<std::size_t>(16, 4 * names_.size()))) {
    const auto [shortest, longest] = std::minmax_element(
        names_.begin(), names_.end(), [](auto a, auto b) { return a.size() < b.size(); });
    shortest_ = names_.empty() ? 1 : shortest->size();
    longest_ = names_.empty() ? 0 : longest->size();
    for (const std::string_view name : names_) {
        firstBytes_.set(static_cast<unsigned char>(name.front()));
        lastBytes_.set(static_cast<unsigned char>(name.back()));
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t place = 0; place < names_.size(); ++place) {
        std::size_t slot = HashOfBytes(names_[place], 0) & mask;
        while (slots_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots_[slot] = static_cast<std::uint16_t>(place + 1);
    }
}

bool NameSet::MayHold(std::string_view name) const {
    return name.size() >= shortest_ && name.size() <= longest_ &&
           firstBytes_.test(static_cast<unsigned char>(name.front())) &&
           lastBytes_.test(static_cast<unsigned char>(name.back()));
}

int NameSet::Find(const HashedName& name) const {
    if (!MayHold(name.text)) {
        return -1;
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = name.hash & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const std::size_t place = slots_[slot] - 1u;
        if (names_[place] == name.text) {
            return static_cast<int>(place);
        }
    }
    return -1;
}

bool NameSet::Contains(std::string_view name) const {
    return MayHold(name) && Find(HashedName(name)) >= 0;
}

} // namespace morvane
