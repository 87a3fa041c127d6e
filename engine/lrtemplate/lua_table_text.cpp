/*
 * Turns a tree of Lua values into source text by appending to one growing string.
 * LuaAssignmentText writes the name and hands over to AppendValue, which calls AppendTable for a
 * table, which calls AppendValue again for its fields; the depth passed along sets the tabs.
 * String values and names that cannot stand bare share AppendLuaString, so both are escaped alike.
 */
#include "engine/lrtemplate/lua_table_text.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

// Words that fit the pattern of a name but are reserved in Lua 5.1: a field called end has to be
// written as ["end"] = 1, since end = 1 would not parse.
constexpr std::array<std::string_view, 21> kKeywords = {
    "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
    "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while"};

// Declared ahead because tables and values recurse into each other.
void AppendValue(std::string& out, const LuaTextValue& value, std::size_t depth);

void AppendTable(std::string& out, const std::vector<LuaTextField>& fields, std::size_t depth) {
    out += "{\n";
    for (const LuaTextField* field : FieldsInWrittenOrder(fields)) {
        out.append(depth + 1, '\t');
        // An empty name marks a positional item, which is written as its value alone.
        if (!field->name.empty()) {
            if (IsBareLuaName(field->name)) {
                out += field->name;
            } else {
                out += '[';
                AppendLuaString(out, field->name);
                out += ']';
            }
            out += " = ";
        }
        AppendValue(out, field->value, depth + 1);
        out += ",\n";
    }
    // The brace lines up with the line that opened the table, one tab less than the fields; a
    // table without fields still takes two lines.
    out.append(depth, '\t');
    out += '}';
}

void AppendValue(std::string& out, const LuaTextValue& value, std::size_t depth) {
    switch (value.kind) {
    case LuaTextValue::Kind::Boolean:
    case LuaTextValue::Kind::Number:
        // Copied unquoted and unchecked, so the text must already be a valid Lua literal.
        out += value.text;
        return;
    case LuaTextValue::Kind::String:
        AppendLuaString(out, value.text);
        return;
    case LuaTextValue::Kind::Table:
        AppendTable(out, value.fields, depth);
        return;
    }
}

} // namespace

// The pointers lead into `fields`, so they last as long as that vector lives unchanged.
std::vector<const LuaTextField*> FieldsInWrittenOrder(const std::vector<LuaTextField>& fields) {
    std::vector<const LuaTextField*> ordered;
    ordered.reserve(fields.size());
    for (const LuaTextField& field : fields) {
        ordered.push_back(&field);
    }
    // Positional items sort before named ones. Two empty names compare as equal, so the sort has
    // to be stable to keep list items in sequence; fields sharing a name keep their order too, and
    // Lua lets the last one win.
    std::stable_sort(
        ordered.begin(), ordered.end(), [](const LuaTextField* a, const LuaTextField* b) {
            return a->name.empty() != b->name.empty() ? a->name.empty() : a->name < b->name;
        });
    return ordered;
}

std::string LuaAssignmentText(std::string_view name, const LuaTextValue& value) {
    std::string out(name);
    out += " = ";
    AppendValue(out, value, 0);
    out += '\n';
    return out;
}

void AppendLuaString(std::string& out, std::string_view text) {
    out += '"';
    for (const char c : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters in the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Three decimal digits, so that a digit after it is never read as part of it.
            out += '\\';
            // Byte 0x1F is 31, giving 0, 3 and 1: \031.
            out += static_cast<char>('0' + byte / 100);
            out += static_cast<char>('0' + byte / 10 % 10);
            out += static_cast<char>('0' + byte % 10);
        } else {
            out += c;
        }
    }
    out += '"';
}

bool IsBareLuaName(std::string_view name) {
    const auto letter = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // The test for an empty name comes first, as front() needs a character.
    return !name.empty() && letter(name.front()) &&
           std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || digit(c); }) &&
           std::find(kKeywords.begin(), kKeywords.end(), name) == kKeywords.end();
}

} // namespace morvane
