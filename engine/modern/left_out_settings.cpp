#include "engine/modern/left_out_settings.h"

#include "engine/modern/name_set.h"

#include <algorithm>
#include <vector>

namespace morvane {
namespace {

// A switch, and the settings whose effect it switches off at 0.
struct Dependents {
    std::string_view switchName;
    std::array<std::string_view, 5> settings;
    std::string_view reason;
};

constexpr std::array<Dependents, 4> kDependents = {{
    {"GrainAmount",
     {"GrainSize", "GrainFrequency", "GrainSeed"},
     "no grain: GrainAmount is 0, and Lightroom leaves it out"},
    {"PostCropVignetteAmount",
     {"PostCropVignetteMidpoint", "PostCropVignetteFeather", "PostCropVignetteRoundness",
      "PostCropVignetteStyle", "PostCropVignetteHighlightContrast"},
     "no post-crop vignette: PostCropVignetteAmount is 0, and Lightroom leaves it out"},
    {"VignetteAmount",
     {"VignetteMidpoint"},
     "no lens vignetting correction: VignetteAmount is 0, and Lightroom leaves it out"},
    {"LuminanceSmoothing",
     {"LuminanceNoiseReductionDetail", "LuminanceNoiseReductionContrast"},
     "no luminance noise reduction: LuminanceSmoothing is 0, and Lightroom leaves it out"},
}};

// Settings of the first process versions whose 0 means nothing to current Camera Raw.
constexpr std::array<std::string_view, 3> kNothingAtZero = {"ChromaticAberrationR",
                                                            "ChromaticAberrationB", "Defringe"};

// Every setting a rule above may leave out: most settings are none, told by one look.
const NameSet kMayBeLeftOut = [] {
    std::vector<std::string_view> names(kNothingAtZero.begin(), kNothingAtZero.end());
    names.push_back("orientation");
    for (const Dependents& dependents : kDependents) {
        for (const std::string_view setting : dependents.settings) {
            if (!setting.empty()) {
                names.push_back(setting);
            }
        }
    }
    return NameSet(std::move(names));
}();

} // namespace

void LeftOutSettings::Set(std::size_t index, const LuaValue& value) {
    off_[index] = value.IsNumber() && value.Number() == 0;
}

bool LeftOutSettings::IsOff(std::string_view name) const {
    const auto at = std::find(kSwitches.begin(), kSwitches.end(), name);
    return at != kSwitches.end() && off_[static_cast<std::size_t>(at - kSwitches.begin())];
}

std::string_view LeftOutSettings::Reason(std::string_view key, const LuaValue& value) const {
    if (!kMayBeLeftOut.Contains(key)) {
        return {};
    }
    if (key == "orientation") {
        return "the photo's orientation, no develop setting: Lightroom leaves it out";
    }
    if (value.IsNumber() && value.Number() == 0 &&
        std::find(kNothingAtZero.begin(), kNothingAtZero.end(), key) != kNothingAtZero.end()) {
        return "0, which Lightroom leaves out";
    }
    for (const Dependents& dependents : kDependents) {
        if (IsOff(dependents.switchName) &&
            std::find(dependents.settings.begin(), dependents.settings.end(), key) !=
                dependents.settings.end()) {
            return dependents.reason;
        }
    }
    return {};
}

} // namespace morvane
