/*
 * Builds the fixed text of an XMP preset: an opening part with default settings, and a closing
 * part with a tone curve. Both flavours start from the same compact list and differ in their two
 * versions; the older one is then spread out with empty lines. The lists are built on first use
 * and kept, so the returned references stay valid afterwards. The opening part leaves its elements
 * open, so the XML is complete only once closing lines follow it.
 */
#include "engine/templates/templates.h"

#include <array>
#include <string>
#include <utility>

namespace morvane {
namespace {

constexpr std::string_view kMetaLine =
    R"(<x:xmpmeta xmlns:x="adobe:ns:meta/" x:xmptk="Adobe XMP Core 5.3-c007 1.136881, 2010/06/10-18:11:35        ">)";
constexpr std::string_view kRdfLine =
    R"( <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)";
// The start tag stays open here: the namespace and the settings are its attributes, until
// kLastLine ends it.
constexpr std::string_view kDescriptionLine = R"(  <rdf:Description rdf:about="")";
constexpr std::string_view kNamespaceLine =
    R"(    xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/")";
// Its '>' ends the start tag, so an attribute placed after this line would break the XML.
constexpr std::string_view kLastLine = R"(   crs:HasSettings="True"> )";

// Settings written with their defaults, in template order, after the version lines.
constexpr std::array<std::pair<std::string_view, std::string_view>, 77> kSettings{{
    {"WhiteBalance", "As Shot"},
    {"Temperature", "5500"},
    {"Tint", "+10"},
    {"Exposure", "0.00"},
    {"Shadows", "0"},
    {"Brightness", "0"},
    {"Contrast", "0"},
    {"Saturation", "0"},
    {"Sharpness", "0"},
    {"LuminanceSmoothing", "0"},
    {"ColorNoiseReduction", "0"},
    {"ChromaticAberrationR", "0"},
    {"ChromaticAberrationB", "0"},
    {"VignetteAmount", "0"},
    {"ShadowTint", "0"},
    {"RedHue", "0"},
    {"RedSaturation", "0"},
    {"GreenHue", "0"},
    {"GreenSaturation", "0"},
    {"BlueHue", "0"},
    {"BlueSaturation", "0"},
    {"FillLight", "0"},
    {"Vibrance", "0"},
    {"HighlightRecovery", "0"},
    {"Clarity", "0"},
    {"Defringe", "0"},
    {"HueAdjustmentRed", "0"},
    {"HueAdjustmentOrange", "0"},
    {"HueAdjustmentYellow", "0"},
    {"HueAdjustmentGreen", "0"},
    {"HueAdjustmentAqua", "0"},
    {"HueAdjustmentBlue", "0"},
    {"HueAdjustmentPurple", "0"},
    {"HueAdjustmentMagenta", "0"},
    {"SaturationAdjustmentRed", "0"},
    {"SaturationAdjustmentOrange", "0"},
    {"SaturationAdjustmentYellow", "0"},
    {"SaturationAdjustmentGreen", "0"},
    {"SaturationAdjustmentAqua", "0"},
    {"SaturationAdjustmentBlue", "0"},
    {"SaturationAdjustmentPurple", "0"},
    {"SaturationAdjustmentMagenta", "0"},
    {"LuminanceAdjustmentRed", "0"},
    {"LuminanceAdjustmentOrange", "0"},
    {"LuminanceAdjustmentYellow", "0"},
    {"LuminanceAdjustmentGreen", "0"},
    {"LuminanceAdjustmentAqua", "0"},
    {"LuminanceAdjustmentBlue", "0"},
    {"LuminanceAdjustmentPurple", "0"},
    {"LuminanceAdjustmentMagenta", "0"},
    {"SplitToningShadowHue", "0"},
    {"SplitToningShadowSaturation", "0"},
    {"SplitToningHighlightHue", "0"},
    {"SplitToningHighlightSaturation", "0"},
    {"SplitToningBalance", "0"},
    {"ParametricShadows", "0"},
    {"ParametricDarks", "0"},
    {"ParametricLights", "0"},
    {"ParametricHighlights", "0"},
    {"ParametricShadowSplit", "25"},
    {"ParametricMidtoneSplit", "50"},
    {"ParametricHighlightSplit", "75"},
    {"SharpenRadius", "+1.0"},
    {"SharpenDetail", "50"},
    {"SharpenEdgeMasking", "0"},
    {"PostCropVignetteAmount", "0"},
    {"GrainAmount", "0"},
    {"LensProfileEnable", "0"},
    {"LensManualDistortionAmount", "0"},
    {"PerspectiveVertical", "0"},
    {"PerspectiveHorizontal", "0"},
    {"PerspectiveRotate", "0.0"},
    {"PerspectiveScale", "100"},
    {"ConvertToGrayscale", "False"},
    {"ToneCurveName", "Linear"},
    {"CameraProfile", "Camera Landscape"},
    {"LensProfileSetup", "LensDefaults"},
}};

// The value goes in as it is, without escaping, so it must hold no quote, ampersand or '<'. Tint
// with +10 gives crs:Tint="+10" after three spaces.
std::string AttributeLine(std::string_view key, std::string_view value) {
    std::string line = "   crs:";
    line.append(key);
    line.append("=\"");
    line.append(value);
    line.push_back('"');
    return line;
}

// Gives 84 lines: six header lines, the 77 settings and the last line. HeaderCountFor relies on
// the order of the first six.
LineList BuildTemplate(std::string_view version, std::string_view processVersion) {
    LineList lines{std::string(kMetaLine),
                   std::string(kRdfLine),
                   std::string(kDescriptionLine),
                   std::string(kNamespaceLine),
                   AttributeLine("Version", version),
                   AttributeLine("ProcessVersion", processVersion)};
    for (const auto& [key, value] : kSettings) {
        lines.push_back(AttributeLine(key, value));
    }
    lines.emplace_back(kLastLine);
    return lines;
}

// The older layout: an empty line after every line but the last, and a second one after
// the temperature and tint lines.
LineList SpreadOut(const LineList& compact) {
    LineList spread;
    for (std::size_t i = 0; i < compact.size(); ++i) {
        spread.push_back(compact[i]);
        // Nothing follows the last line, so 84 lines become 169: 83 empty ones between them and
        // the two extra.
        if (i + 1 == compact.size()) {
            break;
        }
        spread.emplace_back();
        const std::string& line = compact[i];
        // The '=' limits the match to the whole key. The spaces and prefix must stay in step with
        // AttributeLine.
        if (line.starts_with("   crs:Temperature=") || line.starts_with("   crs:Tint=")) {
            spread.emplace_back();
        }
    }
    return spread;
}

using Point = std::pair<int, int>;

constexpr std::array<Point, 2> kLinearPoints{{{0, 0}, {255, 255}}};
// Input and output levels from 0 to 255. The ends and 128 stay put while 32 falls to 22 and 192
// rises to 196, which steepens the middle of the curve.
constexpr std::array<Point, 6> kMediumPoints{
    {{0, 0}, {32, 22}, {64, 56}, {128, 128}, {192, 196}, {255, 255}}};
// The same inputs moved further: 32 falls to 16 and 192 rises to 202.
constexpr std::array<Point, 6> kStrongPoints{
    {{0, 0}, {32, 16}, {64, 50}, {128, 128}, {192, 202}, {255, 255}}};

// A template because the curves differ in length, two points or six. The pair {32, 22} becomes the
// list item "32, 22".
template <std::size_t N> void AppendPoints(LineList& lines, const std::array<Point, N>& points) {
    for (const auto& [input, output] : points) {
        lines.push_back("     <rdf:li>" + std::to_string(input) + ", " + std::to_string(output) +
                        "</rdf:li>");
    }
}

} // namespace

const LineList& TemplateFor(Flavour flavour) {
    static const LineList newTemplate = BuildTemplate("7.0", "6.7");
    static const LineList oldTemplate = SpreadOut(BuildTemplate("6.5", "5.7"));
    return flavour == Flavour::New ? newTemplate : oldTemplate;
}

// The count applies to the flavour's own list. Six takes in both version lines of the new one, so
// they stay fixed. In the old one empty lines fill every second place, so five reaches only the
// description line; Version stands at index 8 and can still be replaced.
std::size_t HeaderCountFor(Flavour flavour) {
    return flavour == Flavour::New ? 6 : 5;
}

namespace {

LineList MakeClosingLines(ToneCurve curve) {
    LineList lines{"   <crs:ToneCurve>", "    <rdf:Seq>"};
    switch (curve) {
    case ToneCurve::Linear:
        AppendPoints(lines, kLinearPoints);
        break;
    case ToneCurve::MediumContrast:
        AppendPoints(lines, kMediumPoints);
        break;
    case ToneCurve::StrongContrast:
        AppendPoints(lines, kStrongPoints);
        break;
    }
    // Closes the elements innermost first; the last three were opened by the template's lines.
    for (const char* line : {"    </rdf:Seq>", "   </crs:ToneCurve>", "  </rdf:Description>",
                             " </rdf:RDF>", "</x:xmpmeta>"}) {
        lines.emplace_back(line);
    }
    return lines;
}

} // namespace

const LineList& ClosingLines(ToneCurve curve) {
    static const LineList linear = MakeClosingLines(ToneCurve::Linear);
    static const LineList medium = MakeClosingLines(ToneCurve::MediumContrast);
    static const LineList strong = MakeClosingLines(ToneCurve::StrongContrast);
    switch (curve) {
    case ToneCurve::MediumContrast:
        return medium;
    case ToneCurve::StrongContrast:
        return strong;
    // Takes Linear and any value outside the enum.
    default:
        return linear;
    }
}

} // namespace morvane
