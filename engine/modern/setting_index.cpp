/*
 * Indexes a table's named fields in one pass, in hash slots that refer back to the document
 * instead of copying names. A later field takes over the slot of an earlier namesake, which is
 * flagged on the way. The document must outlive the index.
 */
#include "engine/modern/setting_index.h"

#include <functional>

namespace morvane {
namespace {

std::uint64_t HashOf(std::string_view name) {
    return std::hash<std::string_view>{}(name);
}

// Adding 1 keeps an entry for place 0 from looking like an empty slot when the upper hash half is
// 0.
std::uint64_t SlotEntry(std::uint64_t hash, std::uint32_t place) {
    return (hash & 0xFFFFFFFF00000000ull) | (std::uint64_t{place} + 1);
}

std::uint32_t PlaceIn(std::uint64_t entry) {
    return static_cast<std::uint32_t>(entry & 0xFFFFFFFFu) - 1;
}

} // namespace

SettingIndex::SettingIndex(const LuaValue& table)
    : document_(table.Document()), first_(table.Place() + 1) {
    const LuaFields fields = table.Fields();
    std::size_t size = 16;
    // Leaves empty slots to end every probe: 20 fields give 64 slots.
    while (size < 2 * fields.size()) {
        size *= 2;
    }
    slots_.resize(size);
    setAgainLater_.resize(document_.At(table.Place()).end - first_);
    for (const LuaField field : fields) {
        if (field.IsPositional()) {
            continue;
        }
        const std::uint64_t hash = HashOf(field.Name());
        std::uint64_t& slot = slots_[SlotOf(field.Name(), hash)];
        if (slot != 0) {
            // With one name at places 5, 9 and 12, 9 flags 5, 12 flags 9, and the slot keeps 12.
            setAgainLater_[PlaceIn(slot) - first_] = true;
        }
        slot = SlotEntry(hash, field.Place());
    }
}

std::size_t SettingIndex::SlotOf(std::string_view name, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t upper = hash & 0xFFFFFFFF00000000ull;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t entry = slots_[slot];
        if (entry == 0 || ((entry & 0xFFFFFFFF00000000ull) == upper &&
                           LuaField(document_, PlaceIn(entry)).Name() == name)) {
            return slot;
        }
    }
}

std::optional<LuaField> SettingIndex::Find(std::string_view name) const {
    const std::uint64_t entry = slots_[SlotOf(name, HashOf(name))];
    if (entry == 0) {
        return std::nullopt;
    }
    return LuaField(document_, PlaceIn(entry));
}

// `field` must come from the indexed table, as its place is counted from `first_`.
bool SettingIndex::SetAgainLater(const LuaField& field) const {
    return setAgainLater_[field.Place() - first_];
}

} // namespace morvane
