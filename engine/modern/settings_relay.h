#pragma once

#include "engine/modern/lua_table.h"

#include <string_view>

namespace morvane {

// A reading that hands a preset's settings over one at a time (ReadLuaPreset or
// ReadLuaPresetSettingsOutline with a visitor).
using SettingsReading = LuaDocument (*)(std::string_view text, SettingsVisitor& settings);

// Runs `reading` of `text` on a second thread while `settings` takes the settings on this one,
// copied over in batches: the reading and what is done with each setting run side by side.
// Returns the reading's document; passes on what either side throws (the reading stops early
// when `settings` throws).
LuaDocument ReadAlongside(std::string_view text, SettingsReading reading,
                          SettingsVisitor& settings);

} // namespace morvane
