#pragma once

#include "engine/lua/lua_document.h"

#include <cstddef>
#include <string_view>

// Reading the Lua table syntax preset files are written in: one assignment of a table
// ("s = { ... }") or a "return { ... }"; whole, or in the ways a preset's settings are read.
namespace morvane {

// Reads a whole preset file, whose bytes must outlive the document. Throws LuaSyntaxError;
// never reads past `text` and refuses tables nested deeper than 100, and files of 4 GB or more.
LuaDocument ReadLuaPreset(std::string_view text);

// Takes the fields of a preset's settings table (the table "settings" of the root's table
// "value") one at a time, as they are read, in place of the document keeping them: however
// many settings a preset has, the reading holds one at a time. A preset that gives the table
// more than once has each read in turn; the last one read is the one Lua keeps.
class SettingsVisitor {
public:
    // A settings table begins; its fields follow, from `fieldsAt` in the preset's bytes (right
    // after its opening bracket).
    virtual void BeginSettings(std::size_t fieldsAt) = 0;
    // One field of it, named or positional, with everything inside it; valid during the call.
    virtual void Setting(const LuaField& field) = 0;
    // The settings table ends, its closing bracket at `endAt`.
    virtual void EndSettings(std::size_t endAt) = 0;

protected:
    ~SettingsVisitor() = default;
};

// The same reading, handing the settings table's fields to `settings`: in the document the
// table stands, empty.
LuaDocument ReadLuaPreset(std::string_view text, SettingsVisitor& settings);

// The same again, keeping nothing deeper than the settings themselves: a setting whose value is
// a table is handed over with the table empty (and so is any other table at that depth). For
// what a preset's settings are named, at a small cost in memory however large their tables.
LuaDocument ReadLuaPresetSettingsOutline(std::string_view text, SettingsVisitor& settings);

// Reads again part of the fields of a settings table of a preset that a reading above found
// sound, from `from` (where a field begins, or right after the table's opening bracket) up to
// `to` (where a later field begins, or the table's closing bracket), handing each to
// `settings`: the settings of a large preset can so be read in parts, on more than one thread.
// Hands over no table's beginning or end.
void ReadLuaSettingsPart(std::string_view text, std::size_t from, std::size_t to,
                         SettingsVisitor& settings);

// The same reading, keeping only the root table's own fields: nested tables come out empty.
// For what the root says of the preset (its type), at a small cost in memory however large
// the preset.
LuaDocument ReadLuaPresetOutline(std::string_view text);

} // namespace morvane
