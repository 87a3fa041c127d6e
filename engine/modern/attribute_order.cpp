#include "engine/modern/attribute_order.h"

#include "engine/modern/name_set.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace morvane {
namespace {

// The order in which Lightroom writes the settings it knows after the preset's header and
// process version, as the presets it writes show it (the settings of the first process
// versions in the order of Camera Raw's own template). Its files settle neighbours that the
// names alone do not: the lens corrections and the perspective before the automatic chromatic
// aberration and the 2012 tones, the grain's size and frequency before the luminance noise
// detail, dehaze just before the treatment, automatic tone between the treatment and the
// profile, and the lens profile's identity and scales after its setup.
const NameSet kLightroomOrder = {
    "WhiteBalance",
    "Temperature",
    "Tint",
    "Exposure",
    "Shadows",
    "Brightness",
    "Contrast",
    "Saturation",
    "Sharpness",
    "LuminanceSmoothing",
    "ColorNoiseReduction",
    "ChromaticAberrationR",
    "ChromaticAberrationB",
    "VignetteAmount",
    "VignetteMidpoint",
    "ShadowTint",
    "RedHue",
    "RedSaturation",
    "GreenHue",
    "GreenSaturation",
    "BlueHue",
    "BlueSaturation",
    "GrayMixerRed",
    "GrayMixerOrange",
    "GrayMixerYellow",
    "GrayMixerGreen",
    "GrayMixerAqua",
    "GrayMixerBlue",
    "GrayMixerPurple",
    "GrayMixerMagenta",
    "FillLight",
    "Vibrance",
    "HighlightRecovery",
    "Clarity",
    "Defringe",
    "HueAdjustmentRed",
    "HueAdjustmentOrange",
    "HueAdjustmentYellow",
    "HueAdjustmentGreen",
    "HueAdjustmentAqua",
    "HueAdjustmentBlue",
    "HueAdjustmentPurple",
    "HueAdjustmentMagenta",
    "SaturationAdjustmentRed",
    "SaturationAdjustmentOrange",
    "SaturationAdjustmentYellow",
    "SaturationAdjustmentGreen",
    "SaturationAdjustmentAqua",
    "SaturationAdjustmentBlue",
    "SaturationAdjustmentPurple",
    "SaturationAdjustmentMagenta",
    "LuminanceAdjustmentRed",
    "LuminanceAdjustmentOrange",
    "LuminanceAdjustmentYellow",
    "LuminanceAdjustmentGreen",
    "LuminanceAdjustmentAqua",
    "LuminanceAdjustmentBlue",
    "LuminanceAdjustmentPurple",
    "LuminanceAdjustmentMagenta",
    "SplitToningShadowHue",
    "SplitToningShadowSaturation",
    "SplitToningHighlightHue",
    "SplitToningHighlightSaturation",
    "SplitToningBalance",
    "ParametricShadows",
    "ParametricDarks",
    "ParametricLights",
    "ParametricHighlights",
    "ParametricShadowSplit",
    "ParametricMidtoneSplit",
    "ParametricHighlightSplit",
    "SharpenRadius",
    "SharpenDetail",
    "SharpenEdgeMasking",
    "PostCropVignetteAmount",
    "PostCropVignetteMidpoint",
    "PostCropVignetteFeather",
    "PostCropVignetteRoundness",
    "PostCropVignetteStyle",
    "PostCropVignetteHighlightContrast",
    "GrainAmount",
    "GrainSize",
    "GrainFrequency",
    "LuminanceNoiseReductionDetail",
    "ColorNoiseReductionDetail",
    "LuminanceNoiseReductionContrast",
    "ColorNoiseReductionSmoothness",
    "LensProfileEnable",
    "LensManualDistortionAmount",
    "PerspectiveVertical",
    "PerspectiveHorizontal",
    "PerspectiveRotate",
    "PerspectiveScale",
    "PerspectiveAspect",
    "PerspectiveUpright",
    "PerspectiveX",
    "PerspectiveY",
    "AutoLateralCA",
    "Exposure2012",
    "Contrast2012",
    "Highlights2012",
    "Shadows2012",
    "Whites2012",
    "Blacks2012",
    "Clarity2012",
    "DefringePurpleAmount",
    "DefringePurpleHueLo",
    "DefringePurpleHueHi",
    "DefringeGreenAmount",
    "DefringeGreenHueLo",
    "DefringeGreenHueHi",
    "Dehaze",
    "ConvertToGrayscale",
    "AutoTone",
    "OverrideLookVignette",
    "EnableSplitToning",
    "ToneCurveName2012",
    "ToneCurveName",
    "CameraProfile",
    "LensProfileSetup",
    "LensProfileName",
    "LensProfileFilename",
    "LensProfileDigest",
    "LensProfileDistortionScale",
    "LensProfileChromaticAberrationScale",
    "LensProfileVignettingScale",
};

} // namespace

std::size_t LightroomRank(std::string_view key) {
    const int place = kLightroomOrder.FindUnhashed(key);
    return place < 0 ? kUnranked : static_cast<std::size_t>(place);
}

std::size_t LightroomListRank(std::string_view key) {
    const auto* const found = std::find(std::begin(kRankedLists), std::end(kRankedLists), key);
    return found == std::end(kRankedLists)
               ? kUnranked
               : static_cast<std::size_t>(found - std::begin(kRankedLists));
}

} // namespace morvane
