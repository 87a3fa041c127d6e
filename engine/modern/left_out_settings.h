#pragma once

#include "engine/lua/lua_reader.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace morvane {

// The settings Lightroom leaves out of a preset it writes for current Camera Raw: those whose
// effect another setting switches off (the grain's size when its amount is 0, the fringe
// colours of a monochrome photo, say), a few that are at a value that means nothing, one it no
// longer writes at all, and the photo's orientation, which is no develop setting.
class LeftOutSettings {
public:
    // The settings that switch others' effect on or off, which the first walk over a preset's
    // settings looks out for.
    static constexpr std::array<std::string_view, 7> kSwitches = {
        "GrainAmount",        "PostCropVignetteAmount", "VignetteAmount",    "LuminanceSmoothing",
        "PerspectiveUpright", "ColorNoiseReduction",    "ConvertToGrayscale"};

    // The switch kSwitches[`index`] is set to `value` (a later setting of it counts instead).
    void Set(std::size_t index, const LuaValue& value);

    // Whether the preset sets the switch `name` so that its dependents have no effect: an
    // amount to 0, ConvertToGrayscale to true.
    bool IsOff(std::string_view name) const;

    // Why Lightroom leaves the setting `key` of value `value` out, in a few fixed words for the
    // report; empty when it writes it.
    std::string_view Reason(std::string_view key, const LuaValue& value) const;

private:
    // Each switch's state; a grain's size without its amount is no grain (the amount is 0
    // until set).
    std::array<bool, kSwitches.size()> off_{true};
};

} // namespace morvane
