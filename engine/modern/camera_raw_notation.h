#pragma once

// How current Camera Raw writes the values of its settings in a preset.
#include "engine/lua/lua_reader.h"

#include <string>
#include <string_view>

namespace morvane {

// The texts below are views: of the preset's own text where it is written as it stands (most
// are), else of `scratch`, which they overwrite. Valid while both are.

// A Lua number as Camera Raw writes a number inside a list or a correction: a whole number
// without decimals, anything else as the preset wrote it.
std::string_view PlainNumber(const LuaValue& number, std::string& scratch);

// A scalar (boolean, number or string) as Camera Raw writes the setting `key`: booleans
// "True"/"False" ("true"/"false" inside corrections, where `nested` is set), numbers with the
// sign and decimals Camera Raw gives that setting, texts as they are.
std::string_view ScalarText(std::string_view key, const LuaValue& value, bool nested,
                            std::string& scratch);

// A number inside a local correction or one of its masks, as Lightroom writes it: the whole
// numbers of a mask's shape (Midpoint, Roundness, Feather, Version) with a sign ("+50", "0"),
// every other number as the single-precision value it is kept in, with six decimals
// ("1.000000", "333.546997"). One too large for that (or no finite number) is written as the
// preset wrote it.
std::string_view CorrectionNumber(std::string_view key, const LuaValue& number,
                                  std::string& scratch);

// Settings whose value is a point curve: pairs of numbers written as "x, y" items.
bool IsPointList(std::string_view key);

} // namespace morvane
