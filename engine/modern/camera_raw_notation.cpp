#include "engine/modern/camera_raw_notation.h"

#include <cmath>
#include <cstdio>
#include <set>

namespace morvane {
namespace {

// Settings whose positive values Camera Raw writes with a "+".
const std::set<std::string, std::less<>> kSignedSettings = {"Blacks2012",
                                                            "BlueHue",
                                                            "BlueSaturation",
                                                            "Brightness",
                                                            "ChromaticAberrationB",
                                                            "ChromaticAberrationR",
                                                            "Clarity",
                                                            "Clarity2012",
                                                            "ColorGradeBlending",
                                                            "ColorGradeGlobalLum",
                                                            "ColorGradeHighlightLum",
                                                            "ColorGradeMidtoneLum",
                                                            "ColorGradeShadowLum",
                                                            "Contrast",
                                                            "Contrast2012",
                                                            "CropAngle",
                                                            "Dehaze",
                                                            "Exposure",
                                                            "Exposure2012",
                                                            "GrayMixerAqua",
                                                            "GrayMixerBlue",
                                                            "GrayMixerGreen",
                                                            "GrayMixerMagenta",
                                                            "GrayMixerOrange",
                                                            "GrayMixerPurple",
                                                            "GrayMixerRed",
                                                            "GrayMixerYellow",
                                                            "GreenHue",
                                                            "GreenSaturation",
                                                            "Highlights2012",
                                                            "HueAdjustmentAqua",
                                                            "HueAdjustmentBlue",
                                                            "HueAdjustmentGreen",
                                                            "HueAdjustmentMagenta",
                                                            "HueAdjustmentOrange",
                                                            "HueAdjustmentPurple",
                                                            "HueAdjustmentRed",
                                                            "HueAdjustmentYellow",
                                                            "IncrementalTemperature",
                                                            "IncrementalTint",
                                                            "LensManualDistortionAmount",
                                                            "LuminanceAdjustmentAqua",
                                                            "LuminanceAdjustmentBlue",
                                                            "LuminanceAdjustmentGreen",
                                                            "LuminanceAdjustmentMagenta",
                                                            "LuminanceAdjustmentOrange",
                                                            "LuminanceAdjustmentPurple",
                                                            "LuminanceAdjustmentRed",
                                                            "LuminanceAdjustmentYellow",
                                                            "ParametricDarks",
                                                            "ParametricHighlights",
                                                            "ParametricLights",
                                                            "ParametricShadows",
                                                            "PerspectiveAspect",
                                                            "PerspectiveHorizontal",
                                                            "PerspectiveRotate",
                                                            "PerspectiveVertical",
                                                            "PerspectiveX",
                                                            "PerspectiveY",
                                                            "PostCropVignetteAmount",
                                                            "PostCropVignetteRoundness",
                                                            "RedHue",
                                                            "RedSaturation",
                                                            "Saturation",
                                                            "SaturationAdjustmentAqua",
                                                            "SaturationAdjustmentBlue",
                                                            "SaturationAdjustmentGreen",
                                                            "SaturationAdjustmentMagenta",
                                                            "SaturationAdjustmentOrange",
                                                            "SaturationAdjustmentPurple",
                                                            "SaturationAdjustmentRed",
                                                            "SaturationAdjustmentYellow",
                                                            "ShadowTint",
                                                            "Shadows2012",
                                                            "SharpenRadius",
                                                            "SplitToningBalance",
                                                            "Texture",
                                                            "Tint",
                                                            "Vibrance",
                                                            "VignetteAmount",
                                                            "Whites2012"};

// Settings Camera Raw writes with a fixed number of decimals.
int DecimalsOf(std::string_view key) {
    if (key == "Exposure" || key == "Exposure2012") {
        return 2;
    }
    if (key == "SharpenRadius") {
        return 1;
    }
    return -1;
}

// A number in Camera Raw's notation for the setting `key`.
std::string SettingNumber(std::string_view key, const LuaValue& number) {
    std::string text;
    const int decimals = DecimalsOf(key);
    if (decimals >= 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number.number);
        text = buffer;
        if (text.find_first_not_of("-0.") == std::string::npos) {
            text = text.substr(text.front() == '-' ? 1 : 0);
        }
    } else {
        text = PlainNumber(number);
    }
    if (number.number > 0 && kSignedSettings.contains(key) && text.front() != '+') {
        text.insert(0, "+");
    }
    return text;
}

} // namespace

std::string PlainNumber(const LuaValue& number) {
    if (std::abs(number.number) < 1e15 && number.number == std::floor(number.number)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.0f", number.number == 0 ? 0.0 : number.number);
        return buffer;
    }
    return number.text;
}

std::string ScalarText(std::string_view key, const LuaValue& value, bool nested) {
    switch (value.kind) {
    case LuaValue::Kind::Boolean:
        // Inside local corrections Camera Raw writes booleans in lower case.
        return nested ? (value.boolean ? "true" : "false") : (value.boolean ? "True" : "False");
    case LuaValue::Kind::Number:
        return nested ? PlainNumber(value) : SettingNumber(key, value);
    default:
        return value.text;
    }
}

bool IsPointList(std::string_view key) {
    return key == "ToneCurve" || key == "ToneCurvePV2012" || key == "ToneCurvePV2012Red" ||
           key == "ToneCurvePV2012Green" || key == "ToneCurvePV2012Blue";
}

} // namespace morvane
