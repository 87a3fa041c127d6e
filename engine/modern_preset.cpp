/*
 * Turns the text of a Lua preset into an XMP preset, in memory with ConvertModern or from file to
 * file with ConvertModernPreset. The parsed tree must lead to a value.settings table, or the whole
 * preset is refused; after that, a setting that cannot be placed only goes into the report.
 * Scalars are gathered as attributes and curves and lists as child elements, in two separate
 * strings, because they belong to different parts of one rdf:Description and are joined at the
 * very end. The IsPlaceable functions must approve a list before the Write functions run, since
 * those do no checking of their own.
 */
#include "engine/modern_preset.h"

#include "engine/path.h"
#include "engine/xml_value.h"
#include "platform/files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>

namespace morvane {
namespace {

// The Camera Raw version whose preset format is written.
constexpr const char* kFormatVersion = "10.3";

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
    // The "+" is added later by SettingNumber, so an Exposure2012 of 0.5 becomes "0.50" here and
    // "+0.50" in the preset.
    if (key == "Exposure" || key == "Exposure2012") {
        return 2;
    }
    if (key == "SharpenRadius") {
        return 1;
    }
    // A negative count means no fixed decimals; SettingNumber then falls back to
    // IntegerOrAsWritten.
    return -1;
}

// Point lists: pairs of numbers written as "x, y" items.
bool IsPointList(std::string_view key) {
    // ConvertModern asks this twice: to pick the pair form, and to keep a curve that does not fit
    // that form from being written as a plain list.
    return key == "ToneCurve" || key == "ToneCurvePV2012" || key == "ToneCurvePV2012Red" ||
           key == "ToneCurvePV2012Green" || key == "ToneCurvePV2012Blue";
}

// Whole numbers lose any decimals or exponent (5.0 gives "5", 1e3 gives "1000"); all others keep
// the text held with the value, so a fraction is not changed by a round trip through double. The
// 1e15 limit keeps the printed form within the buffer and within the range where a double holds
// integers exactly. Infinity and NaN fail the first comparison and also keep their text.
std::string IntegerOrAsWritten(const LuaValue& number) {
    if (std::abs(number.number) < 1e15 && number.number == std::floor(number.number)) {
        char buffer[32];
        // Negative zero equals 0, so it is replaced by a plain 0.0 here; "%.0f" would print it as
        // "-0".
        std::snprintf(buffer, sizeof buffer, "%.0f", number.number == 0 ? 0.0 : number.number);
        return buffer;
    }
    return number.text;
}

// A number in Camera Raw's notation for the setting `key`.
std::string SettingNumber(std::string_view key, const LuaValue& number) {
    std::string text;
    const int decimals = DecimalsOf(key);
    if (decimals >= 0) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, number.number);
        text = buffer;
        // Only "-", "0" and "." in the text means the number was rounded to zero. A small negative
        // such as -0.004 prints as "-0.00" with two decimals, and its sign is cut off to give
        // "0.00".
        if (text.find_first_not_of("-0.") == std::string::npos) {
            text = text.substr(text.front() == '-' ? 1 : 0);
        }
    } else {
        text = IntegerOrAsWritten(number);
    }
    // Zero and negative numbers stay as they are: Contrast2012 of 25 becomes "+25", 0 stays "0"
    // and -25 stays "-25". The last test avoids a double sign when the text kept from the source
    // already starts with "+".
    if (number.number > 0 && kSignedSettings.contains(key) && text.front() != '+') {
        text.insert(0, "+");
    }
    return text;
}

// The text of a scalar, not yet escaped; callers pass it through EscapedXmlText. With `nested` set
// the key plays no part, so numbers inside lists get neither fixed decimals nor a "+".
std::string Scalar(std::string_view key, const LuaValue& value, bool nested) {
    switch (value.kind) {
    case LuaValue::Kind::Boolean:
        // Inside local corrections Camera Raw writes booleans in lower case.
        return nested ? (value.boolean ? "true" : "false") : (value.boolean ? "True" : "False");
    case LuaValue::Kind::Number:
        return nested ? IntegerOrAsWritten(value) : SettingNumber(key, value);
    default:
        return value.text;
    }
}

// Nil is neither a scalar nor a table here, so a nil field makes IsPlaceableStruct refuse the
// whole correction, while ConvertModern reports a nil setting on its own.
bool IsScalar(const LuaValue& value) {
    return value.kind == LuaValue::Kind::Boolean || value.kind == LuaValue::Kind::Number ||
           value.kind == LuaValue::Kind::String;
}

// An empty table passes for whatever kind is asked, so callers for whom an empty list matters must
// test for it first.
bool AllPositional(const LuaValue& table, LuaValue::Kind kind) {
    for (const auto& field : table.fields) {
        if (!field.positional || field.value.kind != kind) {
            return false;
        }
    }
    return true;
}

// Collects the attributes of the outer rdf:Description while the settings are still being sorted;
// ConvertModern puts them into the text once no more can be added.
class Writer {
public:
    std::string attributes;
    std::string elements;

    // Only the value is escaped. The name goes in as it stands, so it must be a fixed one or have
    // passed IsSettingName, and the caller must see to it that no name is added twice, which would
    // make the XML malformed.
    void Attribute(std::string_view indent, std::string_view name, std::string_view value) {
        attributes += "\n";
        attributes += indent;
        attributes += "crs:";
        attributes += name;
        attributes += "=\"";
        attributes += EscapedXmlText(value);
        attributes += '"';
    }
};

// Whether `table` (a setting's value) can be written as Camera Raw writes such a setting:
// a point list, a list of texts, or a list of corrections whose fields are scalars, lists
// of texts or lists of such corrections in turn.
bool IsPlaceableList(const LuaValue& table, int depth);

// Whether `name` can stand after "crs:" in XML: a letter or "_", then letters, digits, "_",
// "-" or "." (ASCII only).
bool IsSettingName(std::string_view name) {
    // The first character is tested apart because digits, "-" and "." are allowed only after it:
    // "2Tone" fails here, "Tone2" passes and "Tone 2" fails in the loop at the space. A colon is
    // refused too, so a key cannot bring a namespace prefix of its own.
    if (name.empty() || !((name[0] >= 'A' && name[0] <= 'Z') ||
                          (name[0] >= 'a' && name[0] <= 'z') || name[0] == '_')) {
        return false;
    }
    for (const char c : name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.')) {
            return false;
        }
    }
    return true;
}

// Whether one correction or mask can be written by WriteStruct: named fields only, each with a
// usable name and a value that is a scalar or a placeable list.
bool IsPlaceableStruct(const LuaValue& table, int depth) {
    // Corrections directly in a setting's list have depth 0 and each list inside a correction adds
    // one, so corrections are accepted down to depth 4 and refused at 5. This also bounds the
    // recursion of WriteStruct and WriteList, which do not count levels.
    if (depth > 4) {
        return false;
    }
    std::set<std::string_view> names;
    for (const auto& field : table.fields) {
        // A repeated name is refused, not resolved to the last value as for top-level settings,
        // because WriteStruct writes every scalar field and would give the element the same
        // attribute twice. The set holds views into the table's own names, which outlive it.
        if (field.positional || !IsSettingName(field.name) || !names.insert(field.name).second) {
            return false;
        }
        if (!IsScalar(field.value) &&
            !(field.value.IsTable() && IsPlaceableList(field.value, depth + 1))) {
            return false;
        }
    }
    return true;
}

// Accepts a list of texts, a list of numbers or a list of corrections, but no mixture: {1, "a"}
// fails both uniform tests and then the loop, which wants tables. An empty list passes, so inside
// a correction it is written as an rdf:Seq without items.
bool IsPlaceableList(const LuaValue& table, int depth) {
    // WriteList looks only at a table's fields, so a table that also holds text is refused instead
    // of being written without it.
    if (!table.text.empty()) {
        return false;
    }
    if (AllPositional(table, LuaValue::Kind::String) ||
        AllPositional(table, LuaValue::Kind::Number)) {
        return true;
    }
    for (const auto& field : table.fields) {
        // The depth is passed on unchanged, as a list and its corrections count as one level;
        // IsPlaceableStruct adds one when it goes into a further list.
        if (!field.positional || !field.value.IsTable() || !field.value.text.empty() ||
            !IsPlaceableStruct(field.value, depth)) {
            return false;
        }
    }
    return true;
}

// Declared ahead because WriteStruct and WriteList call each other. Both append to `out` and
// expect a table that IsPlaceableList has accepted.
void WriteList(std::string& out, const std::string& indent, const LuaValue& table);

// One correction (or mask): its scalars as attributes of an rdf:Description, its lists as
// child elements.
void WriteStruct(std::string& out, const std::string& indent, const LuaValue& table) {
    out += indent + "<rdf:Description";
    std::string children;
    // Scalars need a pass of their own: attributes must all stand inside the start tag, while in
    // the source a list may come before a scalar.
    for (const auto& field : table.fields) {
        if (IsScalar(field.value)) {
            out += "\n" + indent + " crs:" + field.name + "=\"" +
                   EscapedXmlText(Scalar(field.name, field.value, true)) + "\"";
        }
    }
    bool hasChildren = false;
    for (const auto& field : table.fields) {
        if (field.value.IsTable()) {
            hasChildren = true;
            children += indent + " <crs:" + field.name + ">\n";
            // Two more spaces of indent for the rdf:Seq: one for the rdf:Description's child
            // element and one for what is inside it.
            WriteList(children, indent + "  ", field.value);
            children += indent + " </crs:" + field.name + ">\n";
        }
    }
    // Without lists the element closes itself. The start tag is still open at this point, which is
    // why its ending is chosen only after the second pass.
    if (!hasChildren) {
        out += "/>\n";
        return;
    }
    out += ">\n" + children + indent + "</rdf:Description>\n";
}

void WriteList(std::string& out, const std::string& indent, const LuaValue& table) {
    out += indent + "<rdf:Seq>\n";
    for (const auto& field : table.fields) {
        if (field.value.IsTable()) {
            out += indent + " <rdf:li>\n";
            WriteStruct(out, indent + "  ", field.value);
            out += indent + " </rdf:li>\n";
        } else {
            // The nested form does not consult the key, and the items of a plain list have none,
            // so an empty one is passed.
            out += indent + " <rdf:li>" + EscapedXmlText(Scalar({}, field.value, true)) +
                   "</rdf:li>\n";
        }
    }
    out += indent + "</rdf:Seq>\n";
}

// Takes the numbers two at a time: 0, 0, 128, 140, 255, 255 gives the items "0, 0", "128, 140" and
// "255, 255". The caller has already made sure that all the items are numbers and their count is
// even.
void WritePointList(std::string& out, std::string_view key, const LuaValue& table) {
    out += "   <crs:" + std::string(key) + ">\n    <rdf:Seq>\n";
    // Comparing i + 1 with the size, instead of i with size - 1, avoids unsigned wrap-around for
    // an empty table and keeps the second index in range.
    for (std::size_t i = 0; i + 1 < table.fields.size(); i += 2) {
        out += "     <rdf:li>" + IntegerOrAsWritten(table.fields[i].value) + ", " +
               IntegerOrAsWritten(table.fields[i + 1].value) + "</rdf:li>\n";
    }
    out += "    </rdf:Seq>\n   </crs:" + std::string(key) + ">\n";
}

// Writes the text as the single "x-default" entry of an rdf:Alt. `name` is used as a tag
// unescaped, so it must be a valid element name; the text may hold anything EscapedXmlText can
// handle.
void WriteLanguageAlternative(std::string& out, std::string_view name, std::string_view text) {
    out += "   <crs:" + std::string(name) +
           ">\n    <rdf:Alt>\n     <rdf:li xml:lang=\"x-default\">" + EscapedXmlText(text) +
           "</rdf:li>\n    </rdf:Alt>\n   </crs:" + std::string(name) + ">\n";
}

// 32 upper-case hex digits: the source's uuid without its hyphens, or a hash of its bytes.
std::string PresetUuid(const LuaValue* uuid, std::string_view sourceBytes) {
    if (uuid != nullptr && uuid->kind == LuaValue::Kind::String) {
        std::string digits;
        for (const char c : uuid->text) {
            if (c != '-') {
                // In ASCII the lower-case letters lie 32 above the upper-case ones. Other
                // characters are kept, so that the check below can reject them.
                digits.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c);
            }
        }
        // The usual form of 36 characters with four hyphens leaves exactly 32 digits. A text of
        // another length or with a character that is not a hex digit is ignored, and the hash is
        // used instead.
        if (digits.size() == 32 &&
            digits.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
            return digits;
        }
    }
    // Two 64-bit FNV-1a hashes of the same bytes, told apart only by their starting values, give
    // the 128 bits. The result depends on nothing but the source, so converting an unchanged
    // preset again gives the same UUID, and a single changed byte is meant to give another.
    std::uint64_t halves[2] = {14695981039346656037ull, 0x84222325CBF29CE4ull};
    for (auto& hash : halves) {
        for (const char c : sourceBytes) {
            // The cast matters where char is signed: a byte above 127 would otherwise be
            // sign-extended and change the upper bits, making the UUID differ between platforms.
            // The multiplication wraps modulo 2^64, as unsigned arithmetic is defined to do.
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    // 32 digits and the terminating zero. Padding each half to 16 digits keeps the length fixed
    // when a hash starts with zeros.
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llX%016llX",
                  static_cast<unsigned long long>(halves[0]),
                  static_cast<unsigned long long>(halves[1]));
    return buffer;
}

// A missing value, one that is not a string and an empty string all give the fallback, so calls
// can be nested to form a chain of choices.
std::string TextOr(const LuaValue* value, std::string_view fallback) {
    return value != nullptr && value->kind == LuaValue::Kind::String && !value->text.empty()
               ? value->text
               : std::string(fallback);
}

} // namespace

// Throws PresetFormatError when there is no settings table to convert. `fileStem` is used only as
// the last choice for the preset's name.
ModernPreset ConvertModern(std::string_view sourceBytes, std::string_view fileStem) {
    LuaValue root;
    try {
        root = ReadLuaPreset(sourceBytes);
    } catch (const LuaSyntaxError& error) {
        // Passed on as the one error type for unreadable presets, so that ConvertModernPreset can
        // add the path to syntax errors as well.
        throw PresetFormatError(error.what());
    }
    if (!root.IsTable()) {
        throw PresetFormatError("the preset is not a table");
    }
    const LuaValue* type = root.Find("type");
    // Only a type that is a string and names something else is refused; a preset without a type
    // goes on to the search for its settings.
    if (type != nullptr && type->kind == LuaValue::Kind::String && type->text != "Develop") {
        throw PresetFormatError("a " + type->text + " template, not a develop preset");
    }
    const LuaValue* value = root.Find("value");
    const LuaValue* settings = value != nullptr ? value->Find("settings") : nullptr;
    if (settings == nullptr || !settings->IsTable()) {
        throw PresetFormatError("no value.settings table");
    }

    ModernPreset result;
    // A reference into the result, so everything noted from here on is returned with the text.
    ConversionReport& report = result.report;
    Writer writer;
    const std::string indent = "   ";
    // The attributes Lightroom writes first; a setting of the source with the same name is
    // written in its place, in the source's order.
    const auto header = [&](std::string_view name, std::string_view text) {
        // A name the settings table already has is skipped here, as the loop below deals with it;
        // writing both would repeat the attribute. Those that are written go into the report as
        // defaults.
        if (settings->Find(name) == nullptr) {
            writer.Attribute(indent, name, text);
            report.defaults.push_back(std::string(name));
        }
    };
    header("PresetType", "Normal");
    header("Cluster", "");
    // The uuid stands beside the settings, in the value table, not among them.
    header("UUID", PresetUuid(value->Find("uuid"), sourceBytes));
    header("SupportsAmount", "False");
    for (const char* flag :
         {"SupportsColor", "SupportsMonochrome", "SupportsHighDynamicRange",
          "SupportsNormalDynamicRange", "SupportsSceneReferred", "SupportsOutputReferred"}) {
        header(flag, "True");
    }
    header("CameraModelRestriction", "");
    header("Copyright", "");
    header("ContactInfo", "");
    header("Version", kFormatVersion);
    // The process version decides how Camera Raw renders: written as the source has it,
    // never made up.
    const LuaValue* processVersion = settings->Find("ProcessVersion");
    // Written here to keep its place right after the header attributes; the loop below then only
    // reports it. Without one in the source, no attribute and no default is added.
    if (processVersion != nullptr && IsScalar(*processVersion)) {
        writer.Attribute(indent, "ProcessVersion",
                         Scalar("ProcessVersion", *processVersion, false));
    }

    // A key set twice keeps its last value, as Lua itself does.
    std::map<std::string, std::size_t> lastIndex;
    for (std::size_t i = 0; i < settings->fields.size(); ++i) {
        // Later indexes overwrite earlier ones. With Contrast at 2 and again at 7 the map holds 7,
        // so the loop reports item 2 as left behind and writes item 7.
        lastIndex[settings->fields[i].name] = i;
    }

    bool hasVignette = false;
    bool hasHasSettings = false;
    std::string arrays;
    for (std::size_t i = 0; i < settings->fields.size(); ++i) {
        const LuaField& field = settings->fields[i];
        const std::string& key = field.name;
        // Tested before anything that uses the key, since an item without a name cannot be matched
        // with a setting.
        if (field.positional) {
            report.leftBehind.push_back("an unnamed item of the settings table");
            continue;
        }
        if (lastIndex[key] != i) {
            report.leftBehind.push_back(key + " (set again later in the table, which wins)");
            continue;
        }
        // From here on the key may be used as an attribute or element name, and neither place
        // escapes it.
        if (!IsSettingName(key)) {
            report.leftBehind.push_back(key + " (not a name a Camera Raw setting can have)");
            continue;
        }
        // These two elements are filled after the loop from the preset's own title and group, so
        // carrying the settings of that name would write them a second time.
        if (key == "Name" || key == "Group") {
            report.leftBehind.push_back(key + " (the preset's name and group are written apart)");
            continue;
        }
        // Already written before the loop. One that is not a scalar was not, and goes on to the
        // tests below like other settings.
        if (key == "ProcessVersion" && IsScalar(field.value)) {
            report.carried.push_back(key);
            continue;
        }
        const LuaValue& setting = field.value;
        // Only a boolean true is dropped. A panel switched off changes the picture, so false goes
        // on and is written as "False".
        if (key.starts_with("Enable") && setting.kind == LuaValue::Kind::Boolean &&
            setting.boolean) {
            report.leftBehind.push_back(key + " (an enabled panel, dropped as Lightroom does)");
            continue;
        }
        // The attribute is added once after the loop, last of all; the flag only keeps it from
        // being reported as a default.
        if (key == "HasSettings") {
            hasHasSettings = true;
            report.carried.push_back(key);
            continue;
        }
        if (IsScalar(setting)) {
            writer.Attribute(indent, key, Scalar(key, setting, false));
            report.carried.push_back(key);
            // The presence of such a scalar is enough, whatever its value; it decides below
            // whether OverrideLookVignette is added.
            hasVignette = hasVignette || key.starts_with("PostCropVignette");
            continue;
        }
        if (setting.kind == LuaValue::Kind::Nil) {
            report.leftBehind.push_back(key + " (nil)");
            continue;
        }
        // Must come before the list tests: an empty table passes AllPositional and has an even
        // count, so it would be written as a curve without points.
        if (setting.fields.empty()) {
            report.leftBehind.push_back(key + " (an empty list: nothing to write)");
            continue;
        }
        // A curve with an odd count or an item that is not a number fails here, is shut out of the
        // next branch as well, and ends up reported as left behind.
        if (IsPointList(key) && AllPositional(setting, LuaValue::Kind::Number) &&
            setting.fields.size() % 2 == 0) {
            WritePointList(arrays, key, setting);
            report.carried.push_back(key);
            continue;
        }
        // The whole tree is checked before the first character is appended, so a refused list
        // leaves no half-written element in `arrays`.
        if (!IsPointList(key) && IsPlaceableList(setting, 0)) {
            arrays += indent + "<crs:" + key + ">\n";
            WriteList(arrays, indent + " ", setting);
            arrays += indent + "</crs:" + key + ">\n";
            report.carried.push_back(key);
            continue;
        }
        report.leftBehind.push_back(key + " (a table of a shape Camera Raw has no form for)");
    }
    // A value from the source in any form keeps this one out, so the attribute cannot appear
    // twice.
    if (hasVignette && settings->Find("OverrideLookVignette") == nullptr) {
        writer.Attribute(indent, "OverrideLookVignette", "True");
        report.defaults.push_back("OverrideLookVignette (added as Lightroom adds it)");
    }
    writer.Attribute(indent, "HasSettings", "True");
    if (!hasHasSettings) {
        report.defaults.push_back("HasSettings");
    }

    // The first usable text wins: title, then internalName, then the file's name without its
    // extension.
    const std::string title =
        TextOr(root.Find("title"), TextOr(root.Find("internalName"), fileStem));
    const std::string group = TextOr(root.Find("group"), "User Presets");

    // The start tag of the rdf:Description is left open after its namespaces for the collected
    // attributes, each of which begins with its own line break. It is closed only then, followed
    // by Name, Group and the lists as child elements.
    std::string& text = result.text;
    text = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.6-c140 79.160451, "
           "2017/05/06-01:08:21        \">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"";
    text += writer.attributes;
    text += ">\n";
    WriteLanguageAlternative(text, "Name", title);
    WriteLanguageAlternative(text, "Group", group);
    text += arrays;
    text += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    return result;
}

// The destination is written only after the conversion has succeeded, so a preset that is refused
// leaves an existing file there untouched. The report is returned for the caller to show or use.
ConversionReport ConvertModernPreset(const std::string& sourcePath,
                                     const std::string& destinationPath) {
    const std::string source = ReadWholeFile(sourcePath);
    const std::string name = FileNameOf(sourcePath);
    const std::string extension = ExtOf(name);
    ModernPreset converted;
    try {
        converted = ConvertModern(source, name.substr(0, name.size() - extension.size()));
    } catch (const PresetFormatError& error) {
        // Adds the full path, which ConvertModern does not know. Other exceptions, such as one
        // thrown while reading the file, are passed on unchanged.
        throw PresetFormatError("Cannot read preset \"" + FullPathOf(sourcePath) + "\". " +
                                error.what());
    }
    WriteWholeFile(destinationPath, converted.text);
    return converted.report;
}

} // namespace morvane
