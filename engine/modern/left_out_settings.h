#pragma once

#include "engine/lua/lua_reader.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace morvane {

// The settings Lightroom leaves out of a preset it writes for current Camera Raw: those whose
// effect another setting switches off (the grain's size when its amount is 0, say), a few that
// are at a zero that means nothing, and the photo's orientation, which is no develop setting.
class LeftOutSettings {
public:
    // The settings whose amount switches others' effect on or off, which the first walk over a
    // preset's settings looks out for.
    static constexpr std::array<std::string_view, 4> kSwitches = {
        "GrainAmount", "PostCropVignetteAmount", "VignetteAmount", "LuminanceSmoothing"};

    // The switch kSwitches[`index`] is set to `value` (a later setting of it counts instead).
    void Set(std::size_t index, const LuaValue& value);

    // Whether the preset sets the switch `name` to 0.
    bool IsOff(std::string_view name) const;

    // Why Lightroom leaves the setting `key` of value `value` out, in a few fixed words for the
    // report; empty when it writes it.
    std::string_view Reason(std::string_view key, const LuaValue& value) const;

private:
    std::array<bool, kSwitches.size()> off_{};
};

} // namespace morvane
