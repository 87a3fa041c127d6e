/*
 * Sorts a preset's settings by what can be done with them in the older format. FateOf runs through
 * a chain of name tests, exact names and prefixes, and returns at the first that matches; a name
 * that matches none is carried. The value matters for a few names, where an empty one means there
 * is nothing to report. Reasons are views of string literals, so a SettingFate can outlive the
 * name and value it was made from.
 */
#include "engine/lrtemplate/setting_fate.h"

#include <algorithm>
#include <array>

namespace morvane {
namespace {

// The file format's own attributes.
constexpr std::array<std::string_view, 6> kFormatData = {
    "PresetType", "Version", "HasSettings", "RequiresRGBTables", "AlreadyApplied", "Cluster"};

// The preset's texts an .lrtemplate has no place for, and what each is.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kPresetTexts = {{
    {"Group",
     "an .lrtemplate holds no group: Lightroom lists a preset under the folder it stands in"},
    {"ShortName", "the preset's short name, which an .lrtemplate has no place for"},
    {"SortName", "the preset's sort name, which an .lrtemplate has no place for"},
    {"Description", "the preset's description, which an .lrtemplate has no place for"},
    {"Copyright", "the preset's copyright, which an .lrtemplate has no place for"},
    {"ContactInfo", "the preset's contact, which an .lrtemplate has no place for"},
}};

// Settings of Camera Raw versions after Lightroom 6, and why each stays behind.
constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kNewerSettings = {{
    {"Texture", "a setting of Camera Raw 11.3 and later, which Lightroom 4 to 6 has not"},
    {"OverrideLookVignette",
     "whether the vignette stands in for a look's (Camera Raw 10.3 and later): Lightroom 4 "
     "to 6 has no looks"},
    {"RGBTable", "an embedded color table (Camera Raw 10.3 and later), which Lightroom 4 to 6 "
                 "has not"},
    {"RGBTableAmount", "an embedded color table's amount (Camera Raw 10.3 and later), which "
                       "Lightroom 4 to 6 has not"},
    {"MaskGroupBasedCorrections",
     "masks of Camera Raw 14 and later (subject, sky, object, range), which Lightroom 4 to 6 "
     "has not"},
    {"LookTable", "a profile's look table (Camera Raw 10.3 and later), which Lightroom 4 to 6 "
                  "has not"},
    {"PointColors", "Point Color, a setting of later Camera Raw, which Lightroom 4 to 6 has not"},
    {"CurveRefineSaturation",
     "the tone curve's saturation refinement, a setting of later Camera Raw, which Lightroom 4 "
     "to 6 has not"},
    {"CameraModelRestriction",
     "the camera the preset is for (Camera Raw 10.3 and later): Lightroom 4 to 6 offers every "
     "preset for every photo"},
}};

// Looks at all three places a value can hold content, whatever its kind. A text of one space does
// say something.
bool SaysNothing(const XmpValue& value) {
    return value.text.empty() && value.items.empty() && value.fields.empty();
}

// A look that names no profile: what Lightroom writes for a preset without one.
bool IsEmptyLook(const XmpValue& look) {
    // A look can come as plain text or as a struct; a value of another kind is not taken for an
    // empty look.
    if (look.kind == XmpValue::Kind::Text) {
        return look.text.empty();
    }
    // A struct without fields passes too, as all_of is true for an empty range. One field other
    // than Name is enough to make it a real look, even if that field is empty.
    return look.kind == XmpValue::Kind::Struct &&
           std::all_of(look.fields.begin(), look.fields.end(), [](const XmpField& field) {
               return field.name == "Name" && SaysNothing(field.value);
           });
}

} // namespace

// Searches the table FateOf uses, so an entry added there changes both. The value plays no part:
// an empty Description is still a preset text, though FateOf drops it.
bool IsPresetText(std::string_view name) {
    return std::any_of(kPresetTexts.begin(), kPresetTexts.end(),
                       [name](const auto& text) { return text.first == name; });
}

SettingFate FateOf(std::string_view name, const XmpValue& value) {
    // Holds even when the value is empty.
    if (name == "Name" || name == "UUID") {
        return {Fate::WrittenApart, {}};
    }
    // The prefix covers a whole family of names without listing them, so a new name beginning with
    // Supports is dropped without a reason.
    if (std::find(kFormatData.begin(), kFormatData.end(), name) != kFormatData.end() ||
        name.starts_with("Supports")) {
        return {Fate::Dropped, {}};
    }
    for (const auto& [text, reason] : kPresetTexts) {
        if (name == text) {
            // An empty text loses nothing and is dropped in silence; one with content is left
            // behind with its reason, so that the loss can be reported.
            return SaysNothing(value) ? SettingFate{Fate::Dropped, {}}
                                      : SettingFate{Fate::LeftBehind, reason};
        }
    }
    for (const auto& [newer, reason] : kNewerSettings) {
        if (name == newer) {
            // The one entry of this table whose value counts: an empty restriction restricts
            // nothing. The others, such as Texture, are left behind whatever they hold, even a
            // zero.
            if (name == "CameraModelRestriction" && SaysNothing(value)) {
                return {Fate::Dropped, {}};
            }
            return {Fate::LeftBehind, reason};
        }
    }
    if (name.starts_with("ColorGrade")) {
        return {Fate::LeftBehind, kColorGradingReason};
    }
    // Prefix tests are case-sensitive, like the exact ones above.
    if (name.starts_with("HDR") || name.starts_with("SDR")) {
        return {Fate::LeftBehind, "high dynamic range editing, a setting of later Camera Raw, "
                                  "which Lightroom 4 to 6 has not"};
    }
    // The rest of such a name varies, so it cannot be listed in the table of exact names.
    if (name.starts_with("Table_")) {
        return {Fate::LeftBehind,
                "an embedded color table's data (Camera Raw 10.3 and later), which Lightroom 4 "
                "to 6 has not"};
    }
    // An exact match, so LookTable does not come here: the table of newer settings has already
    // answered for it.
    if (name == "Look") {
        return IsEmptyLook(value)
                   ? SettingFate{Fate::Dropped, {}}
                   : SettingFate{Fate::LeftBehind, "a profile's look (Camera Raw 10.3 and later), "
                                                   "which Lightroom 4 to 6 has not"};
    }
    // The default for unknown names: a newer setting that the older versions lack has to be added
    // to the tests above, or it is written into the preset.
    return {Fate::Carried, {}};
}

} // namespace morvane
