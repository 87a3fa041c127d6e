#include "engine/modern/modern_conversion.h"

#include "engine/modern/camera_raw_notation.h"
#include "engine/modern/lua_table.h"
#include "engine/modern/name_set.h"
#include "engine/modern/setting_placement.h"
#include "engine/modern/xmp_writer.h"
#include "engine/text/byte_hash.h"
#include "engine/text/xml_value.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The Camera Raw version whose preset format is written.
constexpr const char* kFormatVersion = "10.3";

// The largest preset whose table is kept between the two walks over its settings: its table
// takes less memory than a second reading takes time.
constexpr std::size_t kKeptPresetSize = std::size_t{1} << 20;

// Output is handed over in pieces of about this size.
constexpr std::size_t kPieceSize = std::size_t{64} << 10;

const std::string kIndent = "   ";

// The attributes Lightroom writes before the settings, each with the value it gives it; a
// setting of the preset with the same name is written in its place, in the preset's order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kHeader = {{
    {"PresetType", "Normal"},
    {"Cluster", ""},
    {"UUID", {}},
    {"SupportsAmount", "False"},
    {"SupportsColor", "True"},
    {"SupportsMonochrome", "True"},
    {"SupportsHighDynamicRange", "True"},
    {"SupportsNormalDynamicRange", "True"},
    {"SupportsSceneReferred", "True"},
    {"SupportsOutputReferred", "True"},
    {"CameraModelRestriction", ""},
    {"Copyright", ""},
    {"ContactInfo", ""},
    {"Version", kFormatVersion},
}};

// The settings' names the first reading looks out for: the header's, then these two.
enum Watched : std::size_t {
    kProcessVersion = kHeader.size(),
    kOverrideLookVignette,
    kWatchedCount,
};
const NameSet kWatchedNames = [] {
    std::vector<std::string_view> names;
    for (const auto& [name, written] : kHeader) {
        names.push_back(name);
    }
    names.insert(names.end(), {"ProcessVersion", "OverrideLookVignette"});
    return NameSet(std::move(names));
}();

// 32 upper-case hex digits made from a hash of the preset's bytes.
std::string UuidFromBytes(std::string_view sourceBytes) {
    const auto [high, low] = TwoHashesOfBytes(sourceBytes, 1, 2);
    char buffer[33];
    std::snprintf(buffer, sizeof buffer, "%016llX%016llX", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return buffer;
}

// 32 upper-case hex digits: the source's uuid without its hyphens, or else `fromBytes`.
std::string PresetUuid(const std::optional<LuaValue>& uuid, std::future<std::string>& fromBytes) {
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
    return fromBytes.get();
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

// The first reading: what the settings table that Lua keeps (the last one read) holds of the
// names the output's start depends on, and every name, to tell settings given twice.
class SettingsSurvey : public SettingsVisitor {
public:
    explicit SettingsSurvey(std::size_t presetSize) : names(presetSize) {}

    void BeginSettings() override {
        if (++tables > 1) {
            names.Restart();
        }
        watched.fill(false);
        processVersion.reset();
    }

    void Setting(const LuaField& field) override {
        if (field.IsPositional()) {
            return;
        }
        const HashedName name(field.Name());
        names.Add(name, field.NameIsInPreset() ? SettingNames::NameBytes::Lasting
                                               : SettingNames::NameBytes::Passing);
        const int found = kWatchedNames.Find(name);
        if (found < 0) {
            return;
        }
        watched[static_cast<std::size_t>(found)] = true;
        if (found == kProcessVersion) {
            // The last one counts, and only a scalar is written.
            const LuaValue value = field.Value();
            std::string scratch;
            processVersion = value.IsScalar() ? std::optional<std::string>(ScalarText(
                                                    "ProcessVersion", value, false, scratch))
                                              : std::nullopt;
        }
    }

    int tables = 0;
    SettingNames names;
    std::array<bool, kWatchedCount> watched{};
    std::optional<std::string> processVersion;
};

// What a walk over the settings writes. The lists follow the preset's names, after every
// attribute: a small preset's are kept aside meanwhile; a large preset's are written by a walk
// of their own, so that they are never held whole either.
enum class Walk { Everything, Attributes, Lists };

// The second reading: each setting of the table Lua keeps, written where it goes or reported
// left behind.
class SettingsWriter : public SettingsVisitor {
public:
    SettingsWriter(Walk walk, const SettingNames& names, int settingsTable, const ByteSink& write,
                   ConversionReport* report)
        : walk_(walk), names_(names), settingsTable_(settingsTable), write_(write),
          report_(walk == Walk::Lists ? nullptr : report) {}

    void BeginSettings() override { active_ = ++tables_ == settingsTable_; }

    void Setting(const LuaField& field) override {
        if (!active_) {
            return;
        }
        if (field.IsPositional()) {
            LeftBehind("an unnamed item of the settings table");
            return;
        }
        const std::string_view key = field.Name();
        if (names_.SetAgainLater(key, ordinal_++)) {
            if (report_ != nullptr) {
                LeftBehind(std::string(key) + " (set again later in the table, which wins)");
            }
            return;
        }
        const LuaValue setting = field.Value();
        const Placed placed = Place(field);
        const bool list =
            placed.placement == Placement::PointList || placed.placement == Placement::List;
        hasLists = hasLists || list;
        if (walk_ == Walk::Lists) {
            if (list) {
                Append(pending_, key, setting, placed.placement, [this] { HandOverFull(); });
            }
            return;
        }
        switch (placed.placement) {
        case Placement::LeftBehind:
            if (report_ != nullptr) {
                LeftBehind(std::string(key) + " (" + std::string(placed.reason) + ")");
            }
            return;
        case Placement::WrittenApart:
            hasSettingsMark = hasSettingsMark || key == "HasSettings";
            break;
        case Placement::Attribute:
            AppendAttribute(pending_, kIndent, key, ScalarText(key, setting, false, scratch_));
            vignette = vignette || key.starts_with("PostCropVignette");
            HandOverFull();
            break;
        case Placement::PointList:
        case Placement::List:
            if (walk_ == Walk::Everything) {
                Append(lists, key, setting, placed.placement, [] {});
            }
            break;
        }
        if (report_ == nullptr) {
            return;
        }
        report_->carried.emplace_back(key);
        if (std::string note = DroppedControlsNote(key, setting); !note.empty()) {
            report_->leftBehind.push_back(std::move(note));
        }
    }

    // Appends to what is waiting to be handed over.
    std::string& Pending() { return pending_; }

    // Hands over what is waiting.
    void HandOver() {
        write_(pending_);
        pending_.clear();
    }

    // Settings seen: one of the vignette's, the settings mark, a list.
    bool vignette = false;
    bool hasSettingsMark = false;
    bool hasLists = false;
    // In a walk over everything: the settings written as lists, which follow the names.
    std::string lists;

private:
    static void Append(std::string& out, std::string_view key, const LuaValue& setting,
                       Placement placement, const ItemAppended& itemAppended) {
        if (placement == Placement::PointList) {
            AppendPointList(out, key, setting, itemAppended);
        } else {
            AppendList(out, kIndent, key, setting, itemAppended);
        }
    }

    void LeftBehind(std::string what) {
        if (report_ != nullptr) {
            report_->leftBehind.push_back(std::move(what));
        }
    }

    void HandOverFull() {
        if (pending_.size() >= kPieceSize) {
            HandOver();
        }
    }

    const Walk walk_;
    const SettingNames& names_;
    const int settingsTable_;
    const ByteSink& write_;
    ConversionReport* report_;
    int tables_ = 0;
    bool active_ = false;
    std::uint32_t ordinal_ = 0;
    std::string pending_;
    // Where a value's text is made when the preset's own will not do.
    std::string scratch_;
};

// Walks the fields of a kept settings table as a reading hands them over.
void Visit(const LuaValue& settings, SettingsVisitor& visitor) {
    visitor.BeginSettings();
    for (const LuaField field : settings.Fields()) {
        visitor.Setting(field);
    }
}

} // namespace

ModernConversion::ModernConversion(std::string_view sourceBytes, std::string_view fallbackTitle,
                                   std::string_view group)
    : source_(sourceBytes), names_(0) {
    SettingsSurvey survey(sourceBytes.size());
    const bool keep = sourceBytes.size() <= kKeptPresetSize;
    // Should the preset have no uuid of its own, one is made from its bytes: for a large
    // preset on a second thread, started now, while the first reading goes on; for a small one
    // only when it turns out to be needed.
    std::future<std::string> uuidFromBytes =
        std::async(keep ? std::launch::deferred : std::launch::async, UuidFromBytes, sourceBytes);
    LuaDocument document =
        keep ? ReadLuaPreset(sourceBytes) : ReadLuaPresetSettingsOutline(sourceBytes, survey);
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
    if (keep) {
        Visit(*settings, survey);
    }
    // The table Lua keeps is the last one read: any later one would stand in a later "value"
    // table, or later in the same one.
    settingsTable_ = survey.tables;
    survey.names.Finish();
    names_ = std::move(survey.names);
    setsOverrideLookVignette_ = survey.watched[kOverrideLookVignette];

    head_ = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\" x:xmptk=\"Adobe XMP Core 5.6-c140 79.160451, "
            "2017/05/06-01:08:21        \">\n"
            " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
            "  <rdf:Description rdf:about=\"\"\n"
            "    xmlns:crs=\"http://ns.adobe.com/camera-raw-settings/1.0/\"";
    for (std::size_t i = 0; i < kHeader.size(); ++i) {
        if (survey.watched[i]) {
            continue;
        }
        const auto [name, written] = kHeader[i];
        AppendAttribute(head_, kIndent, name,
                        name == "UUID" ? PresetUuid(value->Find("uuid"), uuidFromBytes)
                                       : std::string(written));
        headDefaults_.emplace_back(name);
    }
    // The process version decides how Camera Raw renders: written as the source has it,
    // never made up.
    if (survey.processVersion) {
        AppendAttribute(head_, kIndent, "ProcessVersion", *survey.processVersion);
    }

    title_ = TextOr(root.Find("title"), TextOr(root.Find("internalName"), fallbackTitle));
    group_ = !group.empty() ? std::string(group) : TextOr(root.Find("group"), "User Presets");
    if (keep) {
        keptSettings_ = settings->Place();
        kept_.emplace(std::move(document));
    }
}

ConversionReport ModernConversion::WriteTo(const ByteSink& write, bool wantReport) const {
    ConversionReport report;
    if (wantReport) {
        report.defaults.assign(headDefaults_.begin(), headDefaults_.end());
    }
    SettingsWriter writer(kept_ ? Walk::Everything : Walk::Attributes, names_, settingsTable_,
                          write, wantReport ? &report : nullptr);
    writer.Pending().reserve(std::min(source_.size(), kPieceSize) + head_.size() + 4096);
    writer.Pending() = head_;
    if (kept_) {
        Visit(LuaValue(*kept_, keptSettings_), writer);
    } else {
        ReadLuaPreset(source_, writer);
    }

    std::string& text = writer.Pending();
    if (writer.vignette && !setsOverrideLookVignette_) {
        AppendAttribute(text, kIndent, "OverrideLookVignette", "True");
        if (wantReport) {
            report.defaults.push_back("OverrideLookVignette (added as Lightroom adds it)");
        }
    }
    AppendAttribute(text, kIndent, "HasSettings", "True");
    if (!writer.hasSettingsMark && wantReport) {
        report.defaults.push_back("HasSettings");
    }
    text += ">\n";
    // The names Lightroom writes, the short and sort names and the description empty.
    AppendLanguageAlternative(text, "Name", title_);
    AppendLanguageAlternative(text, "ShortName", "");
    AppendLanguageAlternative(text, "SortName", "");
    AppendLanguageAlternative(text, "Group", group_);
    AppendLanguageAlternative(text, "Description", "");
    constexpr std::string_view kEnd = "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    if (kept_) {
        // A small preset's output goes over in one piece.
        text += writer.lists;
        text += kEnd;
        writer.HandOver();
        return report;
    }
    writer.HandOver();
    if (writer.hasLists) {
        SettingsWriter lists(Walk::Lists, names_, settingsTable_, write, nullptr);
        ReadLuaPreset(source_, lists);
        lists.HandOver();
    }
    write(kEnd);
    return report;
}

} // namespace morvane
