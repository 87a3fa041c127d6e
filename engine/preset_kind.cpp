/*
 * Sorts a file in two stages: a cheap scan of its opening bytes, then, only if that finds a
 * table's start, a read of the table for its "type". The scan comes first so that a file without a
 * table is reported as no preset rather than as one with a broken table.
 */
#include "engine/preset_kind.h"

#include "engine/lua/lua_reader.h"

namespace morvane {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

bool IsNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Past blanks and "--" comments (a long comment is taken to run to its line's end: enough to
// find the table's start in any preset).
std::size_t SkipBlanksAndComments(std::string_view text, std::size_t at) {
    for (;;) {
        while (at < text.size() && IsBlank(text[at])) {
            ++at;
        }
        // At the end of the text `substr` gives an empty view rather than throwing, so this test
        // also ends the loop.
        if (text.substr(at, 2) != "--") {
            return at;
        }
        while (at < text.size() && text[at] != '\n') {
            ++at;
        }
    }
}

} // namespace

bool OpensWithALuaTable(std::string_view text) {
    std::size_t at = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    at = SkipBlanksAndComments(text, at);
    const std::size_t nameStart = at;
    while (at < text.size() && IsNameByte(text[at])) {
        ++at;
    }
    if (at == nameStart) {
        return false;
    }
    // The whole word must match: "returns {" counts as a name and fails for want of "=".
    const bool returns = text.substr(nameStart, at - nameStart) == "return";
    at = SkipBlanksAndComments(text, at);
    if (!returns) {
        if (at >= text.size() || text[at] != '=') {
            return false;
        }
        at = SkipBlanksAndComments(text, at + 1);
    }
    return at < text.size() && text[at] == '{';
}

PresetKind KindOfPreset(std::string_view bytes) {
    if (!OpensWithALuaTable(bytes)) {
        return {PresetKind::Kind::NotDevelop, kNoLuaTable};
    }
    try {
        const LuaDocument document = ReadLuaPresetOutline(bytes);
        const auto type = document.Root().Find("type");
        // A missing "type", or one that is not a string, does not rule the file out; it falls
        // through to Develop.
        if (type && type->IsString() && type->Text() != "Develop") {
            return {PresetKind::Kind::NotDevelop,
                    "a " + std::string(type->Text()) + " template, not a develop preset"};
        }
        return {PresetKind::Kind::Develop, {}};
    } catch (const PresetFormatError& error) {
        return {PresetKind::Kind::UnreadableTable,
                std::string("its table does not read whole (") + error.what() + ")"};
    }
}

} // namespace morvane
