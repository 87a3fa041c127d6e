#pragma once

#include "engine/preset_format_error.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A reader for the Lua table syntax preset files are written in: one assignment of a table
// ("s = { ... }") or a "return { ... }".
namespace morvane {

struct LuaField;

// A value of the table. Its texts are views into the preset's bytes, or into the LuaDocument
// that holds texts whose escapes were decoded: valid while both are.
struct LuaValue {
    enum class Kind : std::uint8_t { Nil, Boolean, Number, String, Table };
    Kind kind = Kind::Nil;
    bool boolean = false;
    // A number as written (its sign included), a string's bytes once its escapes are read, or
    // for a table read from a call such as "AgColor(0.5, 0.5, 0.5, 1)" the called name.
    std::string_view text;
    double number = 0;
    // A table's fields in the order they were written.
    std::vector<LuaField> fields;

    bool IsTable() const { return kind == Kind::Table; }
    // The last field of this table named `name` (the one Lua keeps), or nullptr.
    const LuaValue* Find(std::string_view name) const;
};

struct LuaField {
    // Empty for a positional item.
    std::string_view name;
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

// A preset's table as read, with the texts whose escapes had to be decoded.
class LuaDocument {
public:
    LuaDocument(LuaValue root, std::vector<std::unique_ptr<std::string>> decodedTexts);

    // Only from a document kept alive: the values point into it.
    const LuaValue& Root() const& { return root_; }
    const LuaValue& Root() const&& = delete;

private:
    LuaValue root_;
    std::vector<std::unique_ptr<std::string>> decodedTexts_;
};

// Reads a whole preset file, whose bytes must outlive the document. Throws LuaSyntaxError;
// never reads past `text` and refuses tables nested deeper than 100.
LuaDocument ReadLuaPreset(std::string_view text);

} // namespace morvane
