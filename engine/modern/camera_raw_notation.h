#pragma once

// How current Camera Raw writes the values of its settings in a preset.
#include "engine/modern/lua_table.h"

#include <string>
#include <string_view>

namespace morvane {

// A Lua number as Camera Raw writes a number inside a list or a correction: a whole number
// without decimals, anything else as the preset wrote it.
std::string PlainNumber(const LuaValue& number);

// A scalar (boolean, number or string) as Camera Raw writes the setting `key`: booleans
// "True"/"False" ("true"/"false" inside corrections, where `nested` is set), numbers with the
// sign and decimals Camera Raw gives that setting, texts as they are.
std::string ScalarText(std::string_view key, const LuaValue& value, bool nested);

// Settings whose value is a point curve: pairs of numbers written as "x, y" items.
bool IsPointList(std::string_view key);

} // namespace morvane
