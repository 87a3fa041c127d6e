#pragma once

// The XML forms a preset for current Camera Raw gives its settings: attributes, lists of
// values or corrections, point curves and language alternatives. Every text is escaped.
#include "engine/modern/lua_table.h"

#include <functional>
#include <string>
#include <string_view>

namespace morvane {

// A new line, `indent`, and crs:`name`="`value`".
void AppendAttribute(std::string& out, std::string_view indent, std::string_view name,
                     std::string_view value);

// Called after each item of a list is appended, so that the caller can hand over what it has:
// a list of millions of items is never held whole.
using ItemAppended = std::function<void()>;

// The setting `key` whose value is a list (of texts, numbers or corrections) as an rdf:Seq.
void AppendList(std::string& out, std::string_view indent, std::string_view key,
                const LuaValue& list, const ItemAppended& itemAppended);

// A point curve: its numbers in pairs, one "x, y" item each.
void AppendPointList(std::string& out, std::string_view key, const LuaValue& points,
                     const ItemAppended& itemAppended);

// A text in the default language, as the preset's name and group are written (an empty one as
// an empty element).
void AppendLanguageAlternative(std::string& out, std::string_view name, std::string_view text);

} // namespace morvane
