#include "engine/modern/setting_index.h"

#include <functional>

namespace morvane {

SettingIndex::SettingIndex(const LuaValue& table) : table_(table) {
    if (table.fields.size() >= 0x7FFFFFFFu) {
        throw PresetFormatError("a settings table of more than two billion fields");
    }
    std::size_t size = 16;
    while (size < 2 * table.fields.size()) {
        size *= 2;
    }
    slots_.resize(size);
    for (std::size_t at = 0; at < table.fields.size(); ++at) {
        if (!table.fields[at].positional) {
            slots_[SlotOf(table.fields[at].name)] = static_cast<std::uint32_t>(at + 1);
        }
    }
}

std::size_t SettingIndex::SlotOf(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = std::hash<std::string_view>{}(name)&mask;
    while (slots_[slot] != 0 && table_.fields[slots_[slot] - 1].name != name) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::optional<std::size_t> SettingIndex::Find(std::string_view name) const {
    const std::uint32_t entry = slots_[SlotOf(name)];
    if (entry == 0) {
        return std::nullopt;
    }
    return entry - 1;
}

} // namespace morvane
