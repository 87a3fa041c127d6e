#pragma once

// Lua values written as Lightroom writes a preset file: one assignment "s = { ... }", each field
// on a line of its own, indented by tabs, named fields in the byte order of their names,
// every field followed by a comma.
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

struct LuaTextField;

struct LuaTextValue {
    enum class Kind { Boolean, Number, String, Table };
    Kind kind = Kind::String;
    // A boolean's "true" or "false", a number as Lua reads it, a string's bytes (unescaped).
    std::string text;
    // A table's fields: all named, or all positional (their names empty).
    std::vector<LuaTextField> fields;

    static LuaTextValue Boolean(bool value);
    static LuaTextValue Number(std::string text);
    static LuaTextValue String(std::string text);
    static LuaTextValue Table(std::vector<LuaTextField> fields);
};

struct LuaTextField {
    std::string name;
    LuaTextValue value;
};

inline LuaTextValue LuaTextValue::Boolean(bool value) {
    return {Kind::Boolean, value ? "true" : "false", {}};
}
inline LuaTextValue LuaTextValue::Number(std::string text) {
    return {Kind::Number, std::move(text), {}};
}
inline LuaTextValue LuaTextValue::String(std::string text) {
    return {Kind::String, std::move(text), {}};
}
inline LuaTextValue LuaTextValue::Table(std::vector<LuaTextField> fields) {
    return {Kind::Table, {}, std::move(fields)};
}

// A table's fields in the order they are written: named fields in the byte order of their
// names, positional ones as they come.
std::vector<const LuaTextField*> FieldsInWrittenOrder(const std::vector<LuaTextField>& fields);

// "`name` = `value`" and a line end: the whole of a preset file whose value is a table.
std::string LuaAssignmentText(std::string_view name, const LuaTextValue& value);

// A string as a Lua literal in double quotes: quotes, backslashes and control characters
// escaped as Lua 5.1 reads them, every other byte as it is.
void AppendLuaString(std::string& out, std::string_view text);

// Whether `name` can be written bare as a field's name: a Lua name, and no keyword.
bool IsBareLuaName(std::string_view name);

} // namespace morvane
