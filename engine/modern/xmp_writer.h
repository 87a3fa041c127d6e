#pragma once

// The XML forms a preset for current Camera Raw gives its settings: attributes, lists of
// values or corrections, point curves and language alternatives. Every text is escaped.
#include "engine/lua/lua_reader.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A new line, `indent`, and crs:`name`="`value`".
void AppendAttribute(std::string& out, std::string_view indent, std::string_view name,
                     std::string_view value);

// Called after each item of a list is appended, so that the caller can hand over what it has:
// a list of millions of items is never held whole.
using ItemAppended = std::function<void()>;

// The setting `key` whose value is a list (of texts, numbers or corrections) as an rdf:Seq.
// Local corrections and their masks are written as Lightroom writes them: the fields in its
// order and number form, the ids it does not keep left out, a range mask that limits nothing
// added to a correction without one, a mask's fields on its list item.
void AppendList(std::string& out, std::string_view indent, std::string_view key,
                const LuaValue& list, const ItemAppended& itemAppended);

// Whether the field `name` of a local correction or mask is one of the ids Lightroom does not
// keep when it writes them (their places in its catalogue, not their effect).
bool IsCorrectionIdentifier(std::string_view name);

// The ids of that kind a list of local corrections holds (in its corrections and their masks),
// each once, in order: what writing it leaves out.
std::vector<std::string_view> CorrectionIdentifiersIn(std::string_view key, const LuaValue& list);

// A point curve: its numbers in pairs, one "x, y" item each.
void AppendPointList(std::string& out, std::string_view key, const LuaValue& points,
                     const ItemAppended& itemAppended);

// A text in the default language, as the preset's name and group are written (an empty one as
// an empty element).
void AppendLanguageAlternative(std::string& out, std::string_view name, std::string_view text);

} // namespace morvane
