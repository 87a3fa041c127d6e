#pragma once

#include "engine/conversion.h"

#include <string_view>

namespace morvane {

// A settings preset for current Camera Raw holding every setting of the source preset, read
// from its table rather than matched line by line, written the way current Lightroom writes
// presets. `fallbackTitle` names the preset when it has no title; `group` is the group it is
// listed under (when empty, its own group if it names one, else "User Presets"). The report
// is filled only when `wantReport` asks for it. Throws
// NotADevelopPreset for another kind of template, PresetFormatError for bad syntax.
Converted ConvertModern(std::string_view sourceBytes, std::string_view fallbackTitle,
                        std::string_view group, bool wantReport);

} // namespace morvane
