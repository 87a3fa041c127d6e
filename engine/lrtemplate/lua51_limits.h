#pragma once

#include "engine/lrtemplate/lua_table_text.h"

#include <string>
#include <string_view>

namespace morvane {

// Why Lua 5.1, which Lightroom 4 to 6 load presets with, would refuse to load the assignment
// "`name` = `value`" as LuaAssignmentText writes it; empty when it loads. Lua 5.1 compiles a
// file into one function, whose limits a preset can reach: at most 262,143 different
// constants (texts and numbers, names included), fewer than 250 registers at any moment (each
// table being built holds one, and a list holds up to 49 of its items before it stores them),
// and 200 levels of nested expressions. The compiler's use of each is followed here, field by
// field in the written order.
std::string WhyLua51CannotLoad(std::string_view name, const LuaTextValue& value);

} // namespace morvane
