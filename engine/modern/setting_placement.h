#pragma once

// Where one named setting of a preset's table goes in a preset for current Camera Raw, or why
// it stays behind. Decided from the setting alone; settings given twice are the caller's.
#include "engine/lua/lua_reader.h"

#include <string_view>

namespace morvane {

enum class Placement {
    // An attribute of the description: a scalar.
    Attribute,
    // A point curve, written as "x, y" items.
    PointList,
    // A list of texts, of numbers or of corrections.
    List,
    // Written apart from the other settings (the process version, the settings mark).
    WrittenApart,
    // Not written; the reason says why.
    LeftBehind,
};

struct Placed {
    Placement placement;
    // For a setting left behind: why, in a few fixed words the report shows.
    std::string_view reason;
};

Placed Place(const LuaField& setting);

} // namespace morvane
