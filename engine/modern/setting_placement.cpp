#include "engine/modern/setting_placement.h"

#include "engine/modern/camera_raw_notation.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace morvane {
namespace {

// Whether every field of `table` is a positional item that `is` holds for.
bool AllPositional(const LuaValue& table, bool (LuaValue::*is)() const) {
    for (const LuaField field : table.Fields()) {
        if (!field.IsPositional() || !(field.Value().*is)()) {
            return false;
        }
    }
    return true;
}

// Whether `name` can stand after "crs:" in XML: a letter or "_", then letters, digits, "_",
// "-" or "." (ASCII only).
bool IsSettingName(std::string_view name) {
    // For each byte: 1 where a name may hold it, 2 where it may also start one.
    static constexpr auto kNameBytes = [] {
        std::array<std::uint8_t, 256> bytes{};
        for (int c = 0; c < 256; ++c) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
            const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
            bytes[static_cast<std::size_t>(c)] = letter ? 3 : other ? 1 : 0;
        }
        return bytes;
    }();
    const auto byteClass = [](char c) { return kNameBytes[static_cast<unsigned char>(c)]; };
    if (name.empty() || (byteClass(name.front()) & 2) == 0) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [&](char c) { return byteClass(c) != 0; });
}

// Whether `table` (a setting's value) can be written as Camera Raw writes such a setting:
// a list of texts, of numbers, or of corrections whose fields are scalars, lists of texts or
// lists of such corrections in turn.
bool IsPlaceableList(const LuaValue& table, int depth);

bool IsPlaceableStruct(const LuaValue& table, int depth) {
    if (depth > 4) {
        return false;
    }
    // A name given twice is written once, the later standing, as Lua keeps it.
    for (const LuaField field : table.Fields()) {
        if (field.IsPositional() || !IsSettingName(field.Name())) {
            return false;
        }
        const LuaValue value = field.Value();
        if (!value.IsScalar() && !(value.IsTable() && IsPlaceableList(value, depth + 1))) {
            return false;
        }
    }
    return true;
}

bool IsPlaceableList(const LuaValue& table, int depth) {
    if (!table.Text().empty()) {
        return false;
    }
    if (AllPositional(table, &LuaValue::IsString) || AllPositional(table, &LuaValue::IsNumber)) {
        return true;
    }
    for (const LuaField field : table.Fields()) {
        const LuaValue value = field.Value();
        if (!field.IsPositional() || !value.IsTable() || !value.Text().empty() ||
            !IsPlaceableStruct(value, depth)) {
            return false;
        }
    }
    return true;
}

Placed Behind(std::string_view reason) {
    return {Placement::LeftBehind, reason};
}

} // namespace

Placed Place(const LuaField& setting) {
    const std::string_view key = setting.Name();
    const LuaValue value = setting.Value();
    // A Lua name is always a setting's name; a name in brackets may be anything.
    if (!setting.NameIsWord() && !IsSettingName(key)) {
        return Behind("not a name a Camera Raw setting can have");
    }
    if (key == "Name" || key == "Group") {
        return Behind("the preset's name and group are written apart");
    }
    if ((key == "ProcessVersion" && value.IsScalar()) || key == "HasSettings") {
        return {Placement::WrittenApart, {}};
    }
    if (key.starts_with("Enable") && value.IsBoolean() && value.Boolean()) {
        return Behind("an enabled panel, dropped as Lightroom does");
    }
    if (value.IsScalar()) {
        return {Placement::Attribute, {}};
    }
    if (value.IsNil()) {
        return Behind("nil");
    }
    if (value.Fields().empty()) {
        return Behind("an empty list: nothing to write");
    }
    if (IsPointList(key)) {
        if (AllPositional(value, &LuaValue::IsNumber) && value.Fields().size() % 2 == 0) {
            return {Placement::PointList, {}};
        }
    } else if (IsPlaceableList(value, 0)) {
        return {Placement::List, {}};
    }
    return Behind("a table of a shape Camera Raw has no form for");
}

} // namespace morvane
