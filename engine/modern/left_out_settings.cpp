#include "engine/modern/left_out_settings.h"

#include "engine/modern/name_set.h"

#include <algorithm>
#include <span>
#include <vector>

namespace morvane {
namespace {

// A switch, and the settings whose effect it switches off.
struct Dependents {
    std::string_view switchName;
    std::array<std::string_view, 9> settings;
    std::string_view reason;
};

constexpr std::array<Dependents, LeftOutSettings::kSwitches.size()> kDependents = {{
    {"GrainAmount",
     {"GrainSize", "GrainFrequency", "GrainSeed"},
     "no grain: GrainAmount is 0 or not set, and Lightroom leaves it out"},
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
    {"PerspectiveUpright",
     {"UprightVersion", "UprightCenterMode", "UprightCenterNormX", "UprightCenterNormY",
      "UprightFocalMode", "UprightFocalLength35mm", "UprightPreview", "UprightTransformCount",
      "UprightFourSegmentsCount"},
     "no Upright correction: PerspectiveUpright is 0, and Lightroom leaves it out"},
    {"ColorNoiseReduction",
     {"ColorNoiseReductionDetail", "ColorNoiseReductionSmoothness"},
     "no color noise reduction: ColorNoiseReduction is 0, and Lightroom leaves it out"},
    {"ConvertToGrayscale",
     {"DefringePurpleAmount", "DefringePurpleHueLo", "DefringePurpleHueHi", "DefringeGreenAmount",
      "DefringeGreenHueLo", "DefringeGreenHueHi"},
     "no fringe colours in a monochrome photo: ConvertToGrayscale is true, and Lightroom leaves "
     "it out"},
}};

// Settings of the first process versions whose 0 means nothing to current Camera Raw.
constexpr std::array<std::string_view, 2> kNothingAtZero = {"ChromaticAberrationR",
                                                            "ChromaticAberrationB"};

// Auto settings whose false means nothing: Lightroom writes them only when true.
constexpr std::array<std::string_view, 4> kNothingWhenFalse = {"AutoBrightness", "AutoContrast",
                                                               "AutoExposure", "AutoShadows"};

// Settings Lightroom writes into no preset for current Camera Raw: the old defringe of the
// process versions before 2012 (the purple and green ones replace it), the crop's constraint to
// a lens's warp, and the version of the automatic white balance a photo was last given.
constexpr std::array<std::string_view, 3> kNeverWritten = {"Defringe", "CropConstrainToWarp",
                                                           "AutoWhiteVersion"};

// Every setting a rule above may leave out: most settings are none, told by one look.
const NameSet kMayBeLeftOut = [] {
    std::vector<std::string_view> names = {"orientation"};
    for (const auto& rule : {std::span<const std::string_view>(kNothingAtZero),
                             std::span<const std::string_view>(kNothingWhenFalse),
                             std::span<const std::string_view>(kNeverWritten)}) {
        names.insert(names.end(), rule.begin(), rule.end());
    }
    for (const Dependents& dependents : kDependents) {
        for (const std::string_view setting : dependents.settings) {
            if (!setting.empty()) {
                names.push_back(setting);
            }
        }
    }
    return NameSet(std::move(names));
}();

bool Lists(std::span<const std::string_view> names, std::string_view key) {
    return std::find(names.begin(), names.end(), key) != names.end();
}

} // namespace

void LeftOutSettings::Set(std::size_t index, const LuaValue& value) {
    off_[index] = kSwitches[index] == "ConvertToGrayscale"
                      ? value.IsBoolean() && value.Boolean()
                      : value.IsNumber() && value.Number() == 0;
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
    if (Lists(kNeverWritten, key)) {
        return "a setting Lightroom no longer writes into a preset";
    }
    if (value.IsNumber() && value.Number() == 0 && Lists(kNothingAtZero, key)) {
        return "0, which Lightroom leaves out";
    }
    if (value.IsBoolean() && !value.Boolean() && Lists(kNothingWhenFalse, key)) {
        return "false, which Lightroom leaves out";
    }
    for (const Dependents& dependents : kDependents) {
        if (IsOff(dependents.switchName) && Lists(dependents.settings, key)) {
            return dependents.reason;
        }
    }
    return {};
}

} // namespace morvane
