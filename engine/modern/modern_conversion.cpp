#include "engine/modern/modern_conversion.h"

#include "engine/modern/camera_raw_notation.h"
#include "engine/modern/lua_table.h"
#include "engine/modern/setting_index.h"
#include "engine/modern/setting_placement.h"
#include "engine/modern/xmp_writer.h"
#include "engine/text/xml_value.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace morvane {
namespace {

// The Camera Raw version whose preset format is written.
constexpr const char* kFormatVersion = "10.3";

// 32 upper-case hex digits: the source's uuid without its hyphens, or a hash of its bytes.
std::string PresetUuid(const std::optional<LuaValue>& uuid, std::string_view sourceBytes) {
    if (uuid && uuid->IsString()) {
        std::string digits;
        for (const char c : uuid->Text()) {
            if (c != '-') {
                digits.push_back(c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c);
            }
        }
        if (digits.size() == 32 &&
            digits.find_first_not_of("0123456789ABCDEF") == std::string::npos) {
            return digits;
        }
    }
    std::uint64_t halves[2] = {14695981039346656037ull, 0x84222325CBF29CE4ull};
    for (auto& hash : halves) {
        for (const char c : sourceBytes) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        }
    }
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llX%016llX",
                  static_cast<unsigned long long>(halves[0]),
                  static_cast<unsigned long long>(halves[1]));
    return buffer;
}

std::string TextOr(const std::optional<LuaValue>& value, std::string_view fallback) {
    return std::string(value && value->IsString() && !value->Text().empty() ? value->Text()
                                                                            : fallback);
}

// Adds to `found` the control bytes that XML cannot carry (so that writing leaves them out) in
// the texts of `value` and of the values inside it, each once, in order of appearance.
void CollectUnwritableControls(const LuaValue& value, std::string& found) {
    for (const char byte : value.Text()) {
        if (IsDroppedFromXml(byte) && found.find(byte) == std::string::npos) {
            found.push_back(byte);
        }
    }
    for (const LuaField field : value.Fields()) {
        CollectUnwritableControls(field.Value(), found);
    }
}

// What the report says of a setting whose texts lose control bytes, or empty when none do.
std::string DroppedControlsNote(std::string_view key, const LuaValue& value) {
    std::string found;
    CollectUnwritableControls(value, found);
    if (found.empty()) {
        return {};
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string note(key);
    note += found.size() == 1 ? " (the control character " : " (the control characters ";
    for (std::size_t i = 0; i < found.size(); ++i) {
        const auto code = static_cast<unsigned char>(found[i]);
        note += i == 0 ? "" : ", ";
        note += "0x";
        note.push_back(kHex[code >> 4]);
        note.push_back(kHex[code & 0x0F]);
    }
    note += " left out of its text, as XML cannot hold them)";
    return note;
}

} // namespace

Converted ConvertModern(std::string_view sourceBytes, std::string_view fallbackTitle,
                        std::string_view group, bool wantReport) {
    const LuaDocument document = ReadLuaPreset(sourceBytes);
    const LuaValue root = document.Root();
    if (!root.IsTable()) {
        throw PresetFormatError("the preset is not a table");
    }
    const auto type = root.Find("type");
    if (type && type->IsString() && type->Text() != "Develop") {
        throw NotADevelopPreset("a " + std::string(type->Text()) +
                                " template, not a develop preset");
    }
    const auto value = root.Find("value");
    const auto settings = value ? value->Find("settings") : std::nullopt;
    if (!settings || !settings->IsTable()) {
        throw PresetFormatError("no value.settings table");
    }

    // A key set twice keeps its last value, as Lua itself does.
    const std::size_t fieldCount = settings->Fields().size();
    const SettingIndex lastIndex(*settings);
    const auto lastSetting = [&](std::string_view name) -> std::optional<LuaValue> {
        const auto found = lastIndex.Find(name);
        return found ? std::optional<LuaValue>(found->Value()) : std::nullopt;
    };

    Converted result;
    ConversionReport& report = result.report;
    report.carried.reserve(wantReport ? fieldCount : 0);
    // The packet is written in one piece: its start, the attributes, then what follows them.
    std::string& text = result.bytes;
    // Room for what most tables become (a list of numbers takes about three times the room of
    // its source), so that the text is not moved while it grows: memory reserved and never
    // written costs nothing.
    text.reserve(3 * sourceBytes.size() + 4096);
    text = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.6-c140 79.160451, "
           "2017/05/06-01:08:21        \">\n"
           " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
           "  <rdf:Description rdf:about=\"\"\n"
           "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"";
    const std::string indent = "   ";
    // The attributes Lightroom writes first; a setting of the source with the same name is
    // written in its place, in the source's order.
    const auto header = [&](std::string_view name, std::string_view written) {
        if (!lastIndex.Find(name)) {
            AppendAttribute(text, indent, name, written);
            if (wantReport) {
                report.defaults.emplace_back(name);
            }
        }
    };
    header("PresetType", "Normal");
    header("Cluster", "");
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
    const auto processVersion = lastSetting("ProcessVersion");
    if (processVersion && processVersion->IsScalar()) {
        AppendAttribute(text, indent, "ProcessVersion",
                        ScalarText("ProcessVersion", *processVersion, false));
    }

    bool hasVignette = false;
    bool hasHasSettings = false;
    std::string arrays;
    for (const LuaField field : settings->Fields()) {
        const std::string_view key = field.Name();
        if (field.IsPositional()) {
            if (wantReport) {
                report.leftBehind.emplace_back("an unnamed item of the settings table");
            }
            continue;
        }
        if (lastIndex.SetAgainLater(field)) {
            if (wantReport) {
                report.leftBehind.push_back(std::string(key) +
                                            " (set again later in the table, which wins)");
            }
            continue;
        }
        const LuaValue setting = field.Value();
        const Placed placed = Place(key, setting);
        switch (placed.placement) {
        case Placement::LeftBehind:
            if (wantReport) {
                report.leftBehind.push_back(std::string(key) + " (" + placed.reason + ")");
            }
            continue;
        case Placement::WrittenApart:
            hasHasSettings = hasHasSettings || key == "HasSettings";
            break;
        case Placement::Attribute:
            AppendAttribute(text, indent, key, ScalarText(key, setting, false));
            hasVignette = hasVignette || key.starts_with("PostCropVignette");
            break;
        case Placement::PointList:
            AppendPointList(arrays, key, setting);
            break;
        case Placement::List:
            AppendList(arrays, indent, key, setting);
            break;
        }
        if (!wantReport) {
            continue;
        }
        report.carried.emplace_back(key);
        if (std::string note = DroppedControlsNote(key, setting); !note.empty()) {
            report.leftBehind.push_back(std::move(note));
        }
    }
    if (hasVignette && !lastIndex.Find("OverrideLookVignette")) {
        AppendAttribute(text, indent, "OverrideLookVignette", "True");
        if (wantReport) {
            report.defaults.push_back("OverrideLookVignette (added as Lightroom adds it)");
        }
    }
    AppendAttribute(text, indent, "HasSettings", "True");
    if (!hasHasSettings && wantReport) {
        report.defaults.push_back("HasSettings");
    }

    const std::string title =
        TextOr(root.Find("title"), TextOr(root.Find("internalName"), fallbackTitle));
    const std::string groupName =
        !group.empty() ? std::string(group) : TextOr(root.Find("group"), "User Presets");

    text += ">\n";
    // The names Lightroom writes, the short and sort names and the description empty.
    AppendLanguageAlternative(text, "Name", title);
    AppendLanguageAlternative(text, "ShortName", "");
    AppendLanguageAlternative(text, "SortName", "");
    AppendLanguageAlternative(text, "Group", groupName);
    AppendLanguageAlternative(text, "Description", "");
    text += arrays;
    text += "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    return result;
}

} // namespace morvane
