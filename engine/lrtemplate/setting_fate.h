#pragma once

// What becomes of each Camera Raw setting in a preset for Lightroom 4 to 6, decided by its
// name (and, for the preset's own texts, whether it says anything).
#include "engine/xmp/xmp_document.h"

#include <string_view>

namespace morvane {

enum class Fate {
    // Written as a setting of the same name.
    Carried,
    // The preset's name or id: written as the file's own fields.
    WrittenApart,
    // Part of the file format, not of the preset (its settings version, what it supports):
    // nothing is lost by leaving it out.
    Dropped,
    // Not written; the reason says why.
    LeftBehind,
};

struct SettingFate {
    Fate fate;
    std::string_view reason;
};

SettingFate FateOf(std::string_view name, const XmpValue& value);

// Whether `name` is one of the preset's own texts (its group, description...) rather than a
// setting.
bool IsPresetText(std::string_view name);

// What the report says of the Color Grading settings left behind.
inline constexpr std::string_view kColorGradingReason =
    "Color Grading (Camera Raw 13 and later), which Lightroom 4 to 6 has not; its shadows and "
    "highlights are carried as split toning, the SplitToning settings Camera Raw keeps them in";

} // namespace morvane
