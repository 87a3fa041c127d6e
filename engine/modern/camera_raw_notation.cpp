/*
 * Turns a scalar from a Lua preset into the text Camera Raw would write for it. ScalarText chooses
 * by the value's type and hands numbers to PlainNumber when nested, otherwise to SettingNumber,
 * which adds the sign and decimals its tables give for the key. CorrectionNumber applies its own
 * rules, and IsPointList is a plain test on names. The number writers fall back on the preset's
 * own text when a value is not finite or reaches 10^15. They share no state but the caller's
 * scratch string, so a second call with the same scratch can overwrite the text an earlier one
 * returned.
 */
#include "engine/modern/camera_raw_notation.h"

#include "engine/modern/name_set.h"
#include "engine/text/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace morvane {
namespace {

// Whether `text` is a whole number written as Camera Raw writes one: an optional "-", then
// one to fifteen digits, the first no zero unless it stands alone, and no "-0".
bool IsPlainWholeNumber(std::string_view text) {
    // The sign is taken off first, so that the digit tests see digits alone; a lone "-" leaves
    // nothing and fails the empty test.
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    // The empty test must come before front(). Comparing with the size of the whole text is what
    // refuses "-0": one digit, but two characters. "0" and "-12" pass, "007", "1.0" and "+5" do
    // not.
    return !digits.empty() && digits.size() <= 15 &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
           (digits.front() != '0' || (digits.size() == 1 && digits.size() == text.size()));
}

// Settings whose positive values Camera Raw writes with a "+".
const NameSet kSignedSettings = {"Blacks2012",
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
    if (key == "SharpenRadius" || key == "PerspectiveRotate") {
        return 1;
    }
    if (key == "PerspectiveX" || key == "PerspectiveY") {
        return 2;
    }
    // No fixed count. Callers test for a negative result, since 0 would be a valid number of
    // decimals.
    return -1;
}

// `number` (below 10^15) with `decimals` digits after the point, "-0.00" written "0.00".
std::string_view FixedNumber(double number, int decimals, std::string& scratch) {
    scratch = FixedText(number, decimals);
    // A text made only of "-", "0" and "." has no digit that counts, so its minus goes: "-0.00"
    // becomes "0.00", while "-0.01" keeps its sign because of the 1.
    if (scratch.front() == '-' && scratch.find_first_not_of("-0.") == std::string::npos) {
        scratch.erase(0, 1);
    }
    return scratch;
}

// A number in Camera Raw's notation for the setting `key`. One too large for that notation to
// hold exactly (or no finite number at all) is written as the preset wrote it.
std::string_view SettingNumber(std::string_view key, const LuaValue& number, std::string& scratch) {
    // Looked up before the short way below, because a setting with fixed decimals can't take it: a
    // plain "1" for Exposure2012 has to come out as "+1.00".
    const int decimals = DecimalsOf(key);
    const std::string_view written = number.Text();
    // Most numbers of a preset are whole and written as Camera Raw writes them: their value
    // is never read.
    if (decimals < 0 && IsPlainWholeNumber(written)) {
        // "0" is the only zero that passes as a plain whole number, so comparing texts is enough
        // to tell a positive one.
        const bool positive = written.front() != '-' && written != "0";
        if (!positive || !kSignedSettings.Contains(key)) {
            return written;
        }
        // Writing to scratch first is harmless here, as the digits are the number's own text. "25"
        // becomes "+25" for Contrast, but is handed back uncopied for GrainAmount.
        scratch.assign(1, '+');
        return scratch.append(written);
    }
    const double value = number.Number();
    // Written as a negated "less than" so that NaN, for which every such comparison is false,
    // leaves here too along with the infinities.
    if (!(std::abs(value) < 1e15)) {
        return written;
    }
    const std::string_view text =
        decimals >= 0 ? FixedNumber(value, decimals, scratch) : PlainNumber(number, scratch);
    // A text that already begins with "+" gets no second one; zero and negative values get none at
    // all.
    if (text.front() != '+' && value > 0 && kSignedSettings.Contains(key)) {
        // The text may be a view of scratch itself, so the signed copy is built in a separate
        // string and moved over only when complete. Putting the "+" into scratch first would
        // overwrite the characters still to be appended.
        std::string withSign(1, '+');
        scratch = withSign.append(text);
        return scratch;
    }
    return text;
}

} // namespace

std::string_view PlainNumber(const LuaValue& number, std::string& scratch) {
    // Most numbers of a preset are already written so: no need to read their value.
    if (IsPlainWholeNumber(number.Text())) {
        return number.Text();
    }
    // Whole numbers up to 10^15 are written without decimals; -0 as 0.
    const double value = number.Number();
    // The bound also keeps the cast to a 64-bit integer in range, and NaN fails it. "50.0" gives
    // "50", "1e2" gives "100", and -0.0 loses its sign in the cast; 0.5 differs from its floor and
    // stays as written.
    if (std::abs(value) < 1e15 && value == std::floor(value)) {
        // Room for a sign and fifteen digits with some to spare, which is why the conversion's
        // error code is not looked at.
        char buffer[24];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        // std::to_chars adds no terminating zero, so the end it returns sets the length.
        scratch.assign(buffer, written.ptr);
        return scratch;
    }
    return number.Text();
}

std::string_view ScalarText(std::string_view key, const LuaValue& value, bool nested,
                            std::string& scratch) {
    if (value.IsBoolean()) {
        // Inside local corrections Camera Raw writes booleans in lower case.
        return nested ? (value.Boolean() ? "true" : "false") : (value.Boolean() ? "True" : "False");
    }
    if (value.IsNumber()) {
        // Nested numbers get neither sign nor fixed decimals, whatever their key.
        return nested ? PlainNumber(value, scratch) : SettingNumber(key, value, scratch);
    }
    return value.Text();
}

std::string_view CorrectionNumber(std::string_view key, const LuaValue& number,
                                  std::string& scratch) {
    const double value = number.Number();
    if (!(std::abs(value) < 1e15)) {
        return number.Text();
    }
    const bool wholeField =
        key == "Midpoint" || key == "Roundness" || key == "Feather" || key == "Version";
    // A shape field with a fraction is not cut to a whole number but goes on to the six decimals
    // below: a Feather of 50.5 gives "50.500000".
    if (wholeField && value == std::floor(value)) {
        char buffer[24];
        const auto written =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        scratch.clear();
        // Only a positive value needs a sign added: a negative one brings its minus from the
        // conversion, and zero stays bare.
        if (value > 0) {
            scratch.push_back('+');
        }
        scratch.append(buffer, written.ptr);
        return scratch;
    }
    // Narrowing to float and back brings out the single-precision rounding in the decimals:
    // 1234.567 becomes "1234.567017".
    return FixedNumber(static_cast<double>(static_cast<float>(value)), 6, scratch);
}

bool IsPointList(std::string_view key) {
    // The same eight names stand in kRankedLists, which ranks the lists; a curve added only here
    // would count as unranked there.
    return key == "ToneCurve" || key == "ToneCurveRed" || key == "ToneCurveGreen" ||
           key == "ToneCurveBlue" || key == "ToneCurvePV2012" || key == "ToneCurvePV2012Red" ||
           key == "ToneCurvePV2012Green" || key == "ToneCurvePV2012Blue";
}

} // namespace morvane
