#pragma once

// The texts of a Camera Raw preset's values read back into the Lua values Lightroom writes for
// them: booleans, numbers without Camera Raw's signs and padding, texts, points of a curve.
#include "engine/lrtemplate/lua_table_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace morvane {

// How precisely a number was kept where it was written.
enum class NumberPrecision {
    // A setting: the number as written.
    Double,
    // A field of a local correction or mask, which Camera Raw keeps in single precision and
    // writes with six decimals: the shortest number of that precision ("0.469260" is 0.46926).
    Single,
};

// A number written as Camera Raw writes one ("+15", "-0.50", "1.000000", "0") as Lua's text for
// it ("15", "-0.5", "1", "0"); none for any other text (blank, hexadecimal, infinite...).
std::optional<std::string> LuaNumberText(std::string_view text, NumberPrecision precision);

// "True" or "False", in either case.
std::optional<bool> BooleanOf(std::string_view text);

// A point of a curve, "x, y", as its two numbers.
std::optional<std::pair<std::string, std::string>> PointOf(std::string_view text);

// Settings (or fields) whose values are texts, even those that look like numbers (a process
// version "6.7", a digest of digits).
bool IsTextSetting(std::string_view name);

// A simple value of the setting or field `name`: a boolean, a number, or else a text.
LuaTextValue ScalarValue(std::string_view name, std::string_view text, NumberPrecision precision);

} // namespace morvane
