#pragma once

#include "engine/conversion.h"

#include <string_view>

namespace morvane {

// Converts a Camera Raw settings preset (.xmp) into a develop preset for Lightroom 4 to 6
// (.lrtemplate), written as Lightroom writes one and readable by Lua 5.1. Every setting keeps
// its name and value; what Lightroom 4 to 6 cannot hold (settings of later Camera Raw, the
// preset's group) is left behind and, when asked, reported with the reason. `fallbackTitle`
// names a preset without a name of its own. Throws PresetFormatError for bytes that are no
// XMP packet, NotADevelopPreset for one that is no settings preset (a profile, other metadata)
// or holds nothing Lightroom 4 to 6 can use (no setting, or only a process version beside
// what is left behind).
Converted ConvertToLrtemplate(std::string_view sourceBytes, std::string_view fallbackTitle,
                              bool wantReport);

} // namespace morvane
