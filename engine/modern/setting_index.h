#pragma once

#include "engine/modern/lua_table.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace morvane {

// The last field of each name of a table, found by name, and the fields whose name is set
// again later. One flat table: a settings table of a million fields is indexed without a memory
// allocation per field.
class SettingIndex {
public:
    explicit SettingIndex(const LuaValue& table);
    SettingIndex(const SettingIndex&) = delete;
    SettingIndex& operator=(const SettingIndex&) = delete;

    // The last field named `name`, if any.
    std::optional<LuaField> Find(std::string_view name) const;
    // Whether a later field of the table has the name of `field`, which Lua then keeps.
    bool SetAgainLater(const LuaField& field) const;

private:
    // The slot of `name`, whose hash is `hash`: the one that holds it, or the empty one where
    // it would go.
    std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;

    const LuaDocument& document_;
    std::uint32_t first_;
    // The upper half of a name's hash and its field's place in the document + 1, or 0 for an
    // empty slot; at most half full. The hash turns most other names away without reading them.
    std::vector<std::uint64_t> slots_;
    // For each field of the table, by its place after the table's own: set again later.
    std::vector<bool> setAgainLater_;
};

} // namespace morvane
