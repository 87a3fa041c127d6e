#pragma once

#include "engine/modern/lua_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane {

// The position of each named field of a table the last time its name is set, found by name.
// One flat table of positions: a settings table of a million fields is indexed without a
// memory allocation per field.
class SettingIndex {
public:
    explicit SettingIndex(const LuaValue& table);

    // The position in the table's fields of the last field named `name`.
    std::optional<std::size_t> Find(std::string_view name) const;

private:
    std::size_t SlotOf(std::string_view name) const;

    const LuaValue& table_;
    // Field position + 1, or 0 for an empty slot; at most half full.
    std::vector<std::uint32_t> slots_;
};

} // namespace morvane
