#pragma once

#include "engine/preset_format_error.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A reader for the Lua table syntax preset files are written in: one assignment of a table
// ("s = { ... }") or a "return { ... }".
namespace morvane {

struct LuaField;

struct LuaValue {
    enum class Kind { Nil, Boolean, Number, String, Table };
    Kind kind = Kind::Nil;
    bool boolean = false;
    // A number as written (its sign included), a string's bytes once its escapes are read, or
    // for a table read from a call such as "AgColor(0.5, 0.5, 0.5, 1)" the called name.
    std::string text;
    double number = 0;
    // A table's fields in the order they were written.
    std::vector<LuaField> fields;

    bool IsTable() const { return kind == Kind::Table; }
    // The field of this table named `name`, or nullptr.
    const LuaValue* Find(std::string_view name) const;
};

struct LuaField {
    // Empty for a positional item.
    std::string name;
    bool positional = false;
    LuaValue value;
};

// Bad syntax, with the 1-based line and column (in bytes) where reading stopped.
class LuaSyntaxError : public PresetFormatError {
public:
    LuaSyntaxError(std::size_t line, std::size_t column, const std::string& what);
    std::size_t line;
    std::size_t column;
};

// Reads a whole preset file. Throws LuaSyntaxError; never reads past `text` and refuses
// tables nested deeper than 100.
LuaValue ReadLuaPreset(std::string_view text);

} // namespace morvane
