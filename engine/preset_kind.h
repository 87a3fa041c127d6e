#pragma once

#include <string>
#include <string_view>

namespace morvane {

// What a file's bytes are, as far as conversion goes.
struct PresetKind {
    enum class Kind {
        // A develop preset whose table reads whole.
        Develop,
        // A develop preset, or what may be one, whose table does not read whole: the template
        // outputs still convert it line by line.
        UnreadableTable,
        // Not a develop preset: another kind of template, or no Lua table at all.
        NotDevelop,
    };
    Kind kind;
    // For the last two: why, in words for the user.
    std::string reason;
};

// Tells a develop preset from other files: a Lua table must open the file ("s = {" or
// "return {", after blanks and comments), and a "type" other than "Develop" makes it some other
// template (print, web, a local adjustment).
PresetKind KindOfPreset(std::string_view bytes);

// The first test alone, which reads no table: whether a Lua table opens the file; and the
// reason given when none does.
bool OpensWithALuaTable(std::string_view bytes);
inline constexpr const char* kNoLuaTable = "no Lua table at its start: not a preset";

} // namespace morvane
