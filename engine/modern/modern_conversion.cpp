#include "engine/modern/modern_conversion.h"

#include "engine/lua/lua_reader.h"
#include "engine/modern/attribute_order.h"
#include "engine/modern/camera_raw_notation.h"
#include "engine/modern/left_out_settings.h"
#include "engine/modern/name_set.h"
#include "engine/modern/settings_writer.h"
#include "engine/modern/text_losses.h"
#include "engine/modern/xmp_writer.h"
#include "engine/text/byte_hash.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace morvane {
namespace {

// The Camera Raw version whose preset format is written.
constexpr const char* kFormatVersion = "10.3";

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

// The settings' names the first reading looks out for: the header's, these four, then the
// switches of other settings' effect.
enum Watched : std::size_t {
    kProcessVersion = kHeader.size(),
    kOverrideLookVignette,
    kLook,
    kCameraProfile,
    kToneCurveName2012,
    kFirstSwitch,
    kFirstRankedList = kFirstSwitch + LeftOutSettings::kSwitches.size(),
    kWatchedCount = kFirstRankedList + std::size(kRankedLists),
};
const NameSet kWatchedNames = [] {
    std::vector<std::string_view> names;
    for (const auto& [name, written] : kHeader) {
        names.push_back(name);
    }
    names.insert(names.end(), {"ProcessVersion", "OverrideLookVignette", "Look", "CameraProfile",
                               "ToneCurveName2012"});
    names.insert(names.end(), LeftOutSettings::kSwitches.begin(), LeftOutSettings::kSwitches.end());
    names.insert(names.end(), std::begin(kRankedLists), std::end(kRankedLists));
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

// 32 upper-case hex digits: the source's uuid without its hyphens, or else `fromBytes` (made
// from the preset's bytes here when it is empty).
std::string PresetUuid(const std::optional<LuaValue>& uuid, std::string_view sourceBytes,
                       const std::string& fromBytes) {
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
    return fromBytes.empty() ? UuidFromBytes(sourceBytes) : fromBytes;
}

std::string TextOr(const std::optional<LuaValue>& value, std::string_view fallback) {
    return std::string(value && value->IsString() && !value->Text().empty() ? value->Text()
                                                                            : fallback);
}

// The first reading: what the settings table that Lua keeps (the last one read) holds of the
// names the output's start depends on, and every name, to tell settings given twice; for a
// large preset, also where its table can be cut into parts to read again.
class SettingsSurvey : public SettingsVisitor {
public:
    // `partSettings` is the least number of named settings in a part; 0 when no parts are
    // wanted.
    SettingsSurvey(std::string_view preset, bool keepsTable, std::uint32_t partSettings)
        : names(preset.size(), keepsTable), preset_(preset), partSettings_(partSettings) {}

    void BeginSettings(std::size_t fieldsAt) override {
        if (++tables > 1) {
            names.Restart();
        }
        watched.fill(false);
        processVersion.reset();
        leftOut = {};
        partStarts.assign(1, {fieldsAt, 0});
        named_ = 0;
    }

    void EndSettings(std::size_t endAt) override { settingsEnd = endAt; }

    void Setting(const LuaField& field) override {
        if (field.IsPositional()) {
            return;
        }
        // A part starts at a Lua name, where its field starts.
        const std::uint32_t ordinal = named_++;
        if (partSettings_ > 0 && field.NameIsWord() &&
            ordinal - partStarts.back().ordinal >= partSettings_) {
            partStarts.push_back(
                {static_cast<std::size_t>(field.Name().data() - preset_.data()), ordinal});
        }
        const HashedName name(field.Name());
        names.Add(name, field.NameIsInPreset() ? SettingNames::NameBytes::Lasting
                                               : SettingNames::NameBytes::Passing);
        const int found = kWatchedNames.Find(name);
        if (found < 0) {
            return;
        }
        watched[static_cast<std::size_t>(found)] = true;
        if (static_cast<std::size_t>(found) >= kFirstSwitch &&
            static_cast<std::size_t>(found) < kFirstRankedList) {
            leftOut.Set(static_cast<std::size_t>(found) - kFirstSwitch, field.Value());
        }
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
    LeftOutSettings leftOut;
    // Where the table's parts start, and where it ends.
    std::vector<SettingsPartStart> partStarts;
    std::size_t settingsEnd = 0;

private:
    std::string_view preset_;
    const std::uint32_t partSettings_;
    std::uint32_t named_ = 0;
};

// Walks the fields of a kept settings table as a reading hands them over.
void Visit(const LuaValue& settings, SettingsVisitor& visitor) {
    for (const LuaField field : settings.Fields()) {
        visitor.Setting(field);
    }
}

} // namespace

ModernConversion::ModernConversion(std::string_view sourceBytes, std::string_view fallbackTitle,
                                   std::string_view group, const ModernSizes& sizes,
                                   const Executor* executor)
    : source_(sourceBytes), executor_(executor), names_(0, true) {
    const bool keep = sourceBytes.size() <= sizes.keptPresetBytes;
    SettingsSurvey survey(sourceBytes, keep,
                          keep ? 0 : std::max<std::uint32_t>(1, sizes.partSettings));
    // A large preset is outlined (its settings surveyed, no table kept) while, should it have
    // no uuid of its own, one is made from its bytes: two parts the executor may make at once.
    std::optional<LuaDocument> read;
    std::string uuidFromBytes;
    if (keep) {
        read.emplace(ReadLuaPreset(sourceBytes));
    } else {
        const CallingThreadExecutor callingThread;
        (executor != nullptr ? *executor : callingThread)
            .RunInOrder(
                2,
                [&](std::size_t part) {
                    if (part == 0) {
                        read.emplace(ReadLuaPresetSettingsOutline(sourceBytes, survey));
                    } else {
                        uuidFromBytes = UuidFromBytes(sourceBytes);
                    }
                },
                [](std::size_t) {});
    }
    LuaDocument document = std::move(*read);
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
    partStarts_ = std::move(survey.partStarts);
    settingsEnd_ = survey.settingsEnd;
    survey.names.Finish();
    names_ = std::move(survey.names);
    setsOverrideLookVignette_ = survey.watched[kOverrideLookVignette];
    setsLook_ = survey.watched[kLook];
    // A preset that says whether the photo is monochrome but names no profile gets Camera Raw's
    // default one, as Lightroom gives it, and one that names a profile but not the treatment is
    // a colour one: applied to a monochrome photo it turns it back to colour, as Lightroom's
    // does. A preset with a profile (its own or that one) and no look of its own gets an empty
    // look, and one without a profile none.
    const bool setsGrayscale =
        survey.watched[kFirstSwitch +
                       static_cast<std::size_t>(std::find(LeftOutSettings::kSwitches.begin(),
                                                          LeftOutSettings::kSwitches.end(),
                                                          "ConvertToGrayscale") -
                                                LeftOutSettings::kSwitches.begin())];
    addsDefaultProfile_ = setsGrayscale && !survey.watched[kCameraProfile];
    addsColourTreatment_ = survey.watched[kCameraProfile] && !setsGrayscale;
    writesEmptyLook_ = !setsLook_ && (survey.watched[kCameraProfile] || addsDefaultProfile_);
    // A point curve without a name is a custom one, and Lightroom names it so.
    const std::size_t curve = LightroomListRank("ToneCurvePV2012");
    addsCustomCurveName_ =
        survey.watched[kFirstRankedList + curve] && !survey.watched[kToneCurveName2012];
    for (std::size_t rank = 0; rank < std::size(kRankedLists); ++rank) {
        if (survey.watched[kFirstRankedList + rank]) {
            rankedListsSet_.push_back(rank);
        }
    }
    leftOut_ = survey.leftOut;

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
        AppendAttribute(head_, kSettingIndent, name,
                        name == "UUID" ? PresetUuid(value->Find("uuid"), sourceBytes, uuidFromBytes)
                                       : std::string(written));
        headDefaults_.emplace_back(name);
    }
    // The process version decides how Camera Raw renders: written as the source has it,
    // never made up.
    if (survey.processVersion) {
        AppendAttribute(head_, kSettingIndent, "ProcessVersion", *survey.processVersion);
        writesProcessVersion_ = true;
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
    SettingsWriter writer(kept_ ? Walk::Everything : Walk::Attributes, names_, leftOut_, 0, &write,
                          wantReport ? &report : nullptr);
    writer.Pending().reserve(std::min(source_.size(), kPieceSize) + head_.size() + 4096);
    writer.Pending() = head_;
    if (kept_) {
        Visit(LuaValue(*kept_, keptSettings_), writer);
    } else {
        const CallingThreadExecutor callingThread;
        WriteAttributesInParts(source_, partStarts_, settingsEnd_, names_, leftOut_,
                               executor_ != nullptr ? *executor_ : callingThread, writer, write,
                               wantReport ? &report : nullptr);
    }

    std::string& text = writer.Pending();
    // A setting Lightroom adds, in its place among the others, said in the report.
    const auto add = [&](std::string_view name, std::string_view value, const char* note) {
        AppendAttribute(writer.ranked.Text(), kSettingIndent, name, value);
        writer.ranked.EndLine(LightroomRank(name));
        if (wantReport) {
            report.defaults.emplace_back(note);
        }
    };
    // Lightroom says whether the preset's post-crop vignette stands in for a look's own: it does
    // unless its amount is 0.
    if (writer.met.vignette && !setsOverrideLookVignette_) {
        add("OverrideLookVignette", leftOut_.IsOff("PostCropVignetteAmount") ? "False" : "True",
            "OverrideLookVignette (added as Lightroom adds it)");
    }
    if (addsCustomCurveName_) {
        add("ToneCurveName2012", "Custom",
            "ToneCurveName2012 (Custom, as Lightroom names a point curve without a name)");
    }
    if (addsColourTreatment_) {
        add("ConvertToGrayscale", "False",
            "ConvertToGrayscale (False, as Lightroom gives a preset that names a profile)");
    }
    if (addsDefaultProfile_) {
        add("CameraProfile", "Default Profile",
            "CameraProfile (Default Profile, as Lightroom gives a preset that sets "
            "ConvertToGrayscale)");
    }
    writer.ranked.AppendInOrder(text);
    // A preset whose every setting is left out holds none, and says so.
    const bool holdsSettings =
        writer.met.written || writesProcessVersion_ || addsDefaultProfile_ || addsCustomCurveName_;
    AppendAttribute(text, kSettingIndent, "HasSettings", holdsSettings ? "True" : "False");
    if (!writer.met.settingsMark && wantReport) {
        report.defaults.push_back("HasSettings");
    }
    if (wantReport) {
        for (const auto& [what, written] :
             {std::pair{"Name (the title)", &title_}, std::pair{"Group", &group_}}) {
            TextLosses losses;
            losses.Add(*written);
            if (std::string note = losses.Note(what); !note.empty()) {
                report.leftBehind.push_back(std::move(note));
            }
        }
    }
    text += ">\n";
    // The names Lightroom writes, the short and sort names and the description empty.
    AppendLanguageAlternative(text, "Name", title_);
    AppendLanguageAlternative(text, "ShortName", "");
    AppendLanguageAlternative(text, "SortName", "");
    AppendLanguageAlternative(text, "Group", group_);
    AppendLanguageAlternative(text, "Description", "");
    // A preset with a profile and without a look of its own says so with an empty one, as
    // Lightroom writes it.
    const std::string_view noLook = writesEmptyLook_ ? "   <crs:Look\n    crs:Name=\"\"/>\n" : "";
    if (wantReport && writesEmptyLook_) {
        report.defaults.push_back("Look (an empty one, as Lightroom writes for a preset without)");
    }
    constexpr std::string_view kEnd = "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
    if (kept_) {
        // A small preset's output goes over in one piece.
        text += writer.lists;
        writer.rankedLists.AppendInOrder(text);
        text += noLook;
        text += kEnd;
        writer.HandOver();
        return report;
    }
    writer.HandOver();
    // The lists outside Lightroom's order first, then each of those in it the preset has, a
    // reading each: none is ever held whole.
    if (writer.met.lists) {
        SettingsWriter lists(Walk::Lists, names_, leftOut_, 0, &write, nullptr);
        ReadLuaSettingsPart(source_, partStarts_.front().at, settingsEnd_, lists);
        for (const std::size_t rank : rankedListsSet_) {
            lists.WriteOnlyList(rank);
            lists.SkipTo(0);
            ReadLuaSettingsPart(source_, partStarts_.front().at, settingsEnd_, lists);
        }
        lists.HandOver();
    }
    write(noLook);
    write(kEnd);
    return report;
}

} // namespace morvane
