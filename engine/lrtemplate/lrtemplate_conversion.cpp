/*
 * Turns the properties of an XMP packet into the Lua text of a Lightroom develop preset.
 * ConvertToLrtemplate reads the properties, refuses presets of another type, hands each property
 * to one LrtemplateBuilder, asks it whether the result is of use, and only then has it finish. The
 * builder drops a property, keeps it apart as title or UUID, leaves it behind, or stores it as a
 * Lua value in a map. Finishing moves the values and the report out, so it comes last and once.
 * Made ids are hashes of the source bytes.
 */
#include "engine/lrtemplate/lrtemplate_conversion.h"

#include "engine/lrtemplate/lua51_limits.h"
#include "engine/lrtemplate/lua_table_text.h"
#include "engine/lrtemplate/setting_fate.h"
#include "engine/lrtemplate/xmp_values.h"
#include "engine/modern/camera_raw_notation.h"
#include "engine/text/byte_hash.h"
#include "engine/xmp/xmp_document.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace morvane {
namespace {

// A random-looking id as Lightroom makes them (a version 4 UUID): eight, four, four, four and
// twelve upper-case hex digits, made from two hashes.
std::string UuidText(std::uint64_t high, std::uint64_t low) {
    // Bits 12 to 15 of the high half are the 13th digit, set to 4 for the version. The top two
    // bits of the low half become 10, the variant, so the 17th digit is 8, 9, A or B.
    high = (high & ~std::uint64_t{0xF000}) | std::uint64_t{0x4000};
    low = (low & (~std::uint64_t{0} >> 2)) | (std::uint64_t{1} << 63);
    char digits[33];
    std::snprintf(digits, sizeof digits, "%016llX%016llX", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    std::string text(digits);
    // From the back to the front, so that a hyphen put in does not shift the places still to come.
    for (const std::size_t at :
         {std::size_t{20}, std::size_t{16}, std::size_t{12}, std::size_t{8}}) {
        text.insert(at, 1, '-');
    }
    return text;
}

// Camera Raw's 32 hex digits with Lightroom's hyphens; none when it is no such id.
std::optional<std::string> LightroomUuid(std::string_view digits) {
    // An id that already has hyphens is 36 characters long and is refused here too; the caller
    // then makes one from the preset's bytes.
    if (digits.size() != 32 ||
        digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string_view::npos) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at == 8 || at == 12 || at == 16 || at == 20) {
            text += '-';
        }
        const char c = digits[at];
        // In ASCII a small letter lies 32 above its capital, so 'a' (97) becomes 'A' (65); digits
        // and capitals pass unchanged.
        text += c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c;
    }
    return text;
}

// The settings and the report as a preset's properties are read.
class LrtemplateBuilder {
public:
    LrtemplateBuilder(std::string_view sourceBytes, bool wantReport)
        : sourceBytes_(sourceBytes), wantReport_(wantReport) {}

    // Takes the properties in the preset's order, since a later value of the same name replaces
    // the earlier one. All calls must come before IsOfUse and Finish.
    void Add(const XmpField& property) {
        const std::string& name = property.name;
        const SettingFate fate = FateOf(name, property.value);
        switch (fate.fate) {
        case Fate::Dropped:
            return;
        case Fate::WrittenApart: {
            // Whatever is written apart and is not Name is taken for the UUID, so a further
            // setting with this fate would need a place of its own here.
            std::optional<std::string>& apart = name == "Name" ? title_ : uuid_;
            if (apart) {
                Note(name + " (given again later in the preset, which wins)");
            }
            apart = property.value.text;
            return;
        }
        case Fate::LeftBehind:
            LeftBehind(name, fate.reason);
            return;
        case Fate::Carried:
            break;
        }
        std::string why;
        std::optional<LuaTextValue> value = SettingValue(name, property.value, why);
        if (!value) {
            LeftBehind(name, why);
            return;
        }
        if (const auto there = settings_.find(name); there != settings_.end()) {
            Note(name + " (given again later in the preset, which wins)");
            there->second = std::move(*value);
            return;
        }
        // Reached only for a name not yet in the map, so a setting given twice is listed as
        // carried once.
        settings_.emplace(name, std::move(*value));
        if (wantReport_) {
            report_.carried.push_back(name);
        }
    }

    // Whether the preset is of use to Lightroom 4 to 6: it holds a setting beyond its process
    // version, or that alone (a preset that brings photos to a process) and nothing left behind
    // (a profile's look, say, which was its point).
    bool IsOfUse() const {
        const bool others =
            std::any_of(settings_.begin(), settings_.end(),
                        [](const auto& setting) { return setting.first != "ProcessVersion"; });
        // With ProcessVersion as the only setting this is true while nothing was left behind, and
        // false after one name was; with no settings at all it is false either way.
        return others || (!settings_.empty() && leftBehindNames_.empty());
    }

    const std::vector<std::string>& LeftBehindNames() const { return leftBehindNames_; }

    // Moves the settings and the report out of the builder, so it can be called only once. Throws
    // PresetFormatError when Lua 5.1 could not load the result.
    Converted Finish(std::string_view fallbackTitle) {
        // The seeds 5 and 6 here, 1 and 2 for the UUID, and 7 and 8 in MadeId differ, so that the
        // ids made from the same bytes are hashed apart.
        const auto [idHigh, idLow] = TwoHashesOfBytes(sourceBytes_, 5, 6);
        std::optional<std::string> uuid = uuid_ ? LightroomUuid(*uuid_) : std::nullopt;
        if (!uuid) {
            const auto [high, low] = TwoHashesOfBytes(sourceBytes_, 1, 2);
            uuid = UuidText(high, low);
            Default(uuid_ ? "uuid (made from the preset's bytes: its UUID \"" + *uuid_ +
                                "\" is not 32 hexadecimal digits)"
                          : "uuid (made from the preset's bytes: it has no UUID of its own)");
        }
        Default("id (made from the preset's bytes, as Lightroom gives each preset one)");
        if (madeIds_) {
            Default("CorrectionID and MaskID (made, as Lightroom gives each correction and mask "
                    "one)");
        }
        // An empty title counts as none. The chosen name is written twice below, as internalName
        // and as title.
        const std::string title = !title_ || title_->empty() ? std::string(fallbackTitle) : *title_;
        std::vector<LuaTextField> settings;
        settings.reserve(settings_.size());
        // Not a const reference, so that each value can be moved out; the names are copied, since
        // the keys of a map are const.
        for (auto& [name, value] : settings_) {
            settings.push_back({name, std::move(value)});
        }
        // Built by moving each part in: a braced list would copy the settings whole.
        std::vector<LuaTextField> value;
        value.push_back({"settings", LuaTextValue::Table(std::move(settings))});
        value.push_back({"uuid", LuaTextValue::String(*uuid)});
        std::vector<LuaTextField> fields;
        fields.push_back({"id", LuaTextValue::String(UuidText(idHigh, idLow))});
        fields.push_back({"internalName", LuaTextValue::String(title)});
        fields.push_back({"title", LuaTextValue::String(title)});
        fields.push_back({"type", LuaTextValue::String("Develop")});
        fields.push_back({"value", LuaTextValue::Table(std::move(value))});
        fields.push_back({"version", LuaTextValue::Number("0")});
        const LuaTextValue root = LuaTextValue::Table(std::move(fields));
        // Checked on the finished tree before its text is made, so that a preset beyond the limits
        // ends in an error and not in output. The name "s" is itself one of the constants counted,
        // so it must match the one written below.
        if (const std::string why = WhyLua51CannotLoad("s", root); !why.empty()) {
            throw PresetFormatError(why);
        }
        return {LuaAssignmentText("s", root), std::move(report_)};
    }

private:
    // A setting's value in Lua, or none (and `why`) when an .lrtemplate has no form for it.
    std::optional<LuaTextValue> SettingValue(std::string_view name, const XmpValue& value,
                                             std::string& why) {
        switch (value.kind) {
        case XmpValue::Kind::Text:
            // Settings of the preset itself are read in double precision, the fields of a
            // correction or mask in single; a list takes the precision of the place that holds it.
            return ScalarValue(name, value.text, NumberPrecision::Double);
        case XmpValue::Kind::Alternative:
            // Written as a string even when the text looks like a number.
            return LuaTextValue::String(value.text);
        case XmpValue::Kind::Struct:
            why = "a structure, which an .lrtemplate has no form for";
            return std::nullopt;
        case XmpValue::Kind::List:
            break;
        }
        // Stopped here because std::all_of is true for an empty range: ListValue would make an
        // empty table of it. StructValue keeps empty lists from ListValue in the same way.
        if (value.items.empty()) {
            why = "an empty list: nothing to carry";
            return std::nullopt;
        }
        return ListValue(name, value.items, NumberPrecision::Double, why);
    }

    // Writes the items as fields without names, which is how a Lua list is held here. The
    // setting's name decides first, then the shape shared by all items; one item that does not fit
    // refuses the whole list. Lists of structures go through StructValue, which calls back here
    // for the lists inside them, so the recursion follows the nesting of the source.
    std::optional<LuaTextValue> ListValue(std::string_view name, const std::vector<XmpValue>& items,
                                          NumberPrecision precision, std::string& why) {
        std::vector<LuaTextField> fields;
        // Sized once: a long list (a brush's dabs) is never held twice while it grows.
        fields.reserve(IsPointList(name) ? 2 * items.size() : items.size());
        const auto all = [&items](XmpValue::Kind kind) {
            return std::all_of(items.begin(), items.end(),
                               [kind](const XmpValue& item) { return item.kind == kind; });
        };
        // The points are laid out flat, two numbers each: "0, 0" and "255, 255" become the four
        // items 0, 0, 255, 255, hence the doubled reserve above.
        if (IsPointList(name)) {
            for (const XmpValue& item : items) {
                auto point = item.kind == XmpValue::Kind::Text ? PointOf(item.text) : std::nullopt;
                if (!point) {
                    why = "a point curve whose points are not \"x, y\"";
                    return std::nullopt;
                }
                fields.push_back({{}, LuaTextValue::Number(std::move(point->first))});
                fields.push_back({{}, LuaTextValue::Number(std::move(point->second))});
            }
        } else if (all(XmpValue::Kind::Text)) {
            // A list of numbers when every item is one, else of texts.
            const bool numbers =
                !IsTextSetting(name) &&
                std::all_of(items.begin(), items.end(), [precision](const XmpValue& item) {
                    return LuaNumberText(item.text, precision).has_value();
                });
            // One item that is no number makes texts of them all, so 1, 2, x is written as three
            // strings. The dereference below relies on the test above having used the same
            // precision.
            for (const XmpValue& item : items) {
                fields.push_back({{},
                                  numbers
                                      ? LuaTextValue::Number(*LuaNumberText(item.text, precision))
                                      : LuaTextValue::String(item.text)});
            }
        } else if (all(XmpValue::Kind::Struct)) {
            for (const XmpValue& item : items) {
                fields.push_back({{}, StructValue(name, item.fields)});
            }
        } else {
            // Mixed kinds end here, as do lists made of lists or of alternatives.
            why = "a list of a shape an .lrtemplate has no form for";
            return std::nullopt;
        }
        return LuaTextValue::Table(std::move(fields));
    }

    // An item of the list `listName` (a local correction, a mask): its fields in Lua, with the
    // id Lightroom gives a correction or a mask; a field it has no form for is left behind.
    LuaTextValue StructValue(std::string_view listName, const std::vector<XmpField>& fields) {
        // A map, so that a field given twice is found and replaced and a missing id can be looked
        // up by name.
        std::map<std::string, LuaTextValue> table;
        for (const XmpField& field : fields) {
            const XmpValue& value = field.value;
            std::string why;
            std::optional<LuaTextValue> written;
            if (value.kind == XmpValue::Kind::Text) {
                written = ScalarValue(field.name, value.text, NumberPrecision::Single);
            } else if (value.kind == XmpValue::Kind::Alternative) {
                written = LuaTextValue::String(value.text);
            } else if (value.kind == XmpValue::Kind::List && !value.items.empty()) {
                // An empty list does not match here and falls to the branches below, where it gets
                // its reason.
                written = ListValue(field.name, value.items, NumberPrecision::Single, why);
            } else if (field.name == "CorrectionRangeMask") {
                // A mask that limits nothing is dropped without a note, since the correction works
                // the same without it.
                if (!LimitsNothing(value)) {
                    LeftBehind(std::string(listName) + "'s CorrectionRangeMask",
                               "a range mask (Lightroom Classic 7.2 and later), which Lightroom "
                               "4 to 6 has not: the correction applies unlimited");
                }
                continue;
            } else {
                why = value.kind == XmpValue::Kind::List
                          ? "an empty list: nothing to carry"
                          : "a structure, which an .lrtemplate has no form for";
            }
            if (!written) {
                LeftBehind(std::string(listName) + "'s " + field.name, why);
                continue;
            }
            // insert_or_assign gives false in its second part when the name was there already and
            // its value was replaced.
            if (!table.insert_or_assign(field.name, std::move(*written)).second) {
                Note(std::string(listName) + "'s " + field.name +
                     " (given twice in one item: the later is kept)");
            }
        }
        // The list's name decides which id an item needs: any name ending in "BasedCorrections"
        // asks for a CorrectionID, "CorrectionMasks" for a MaskID, and items of other lists get
        // none.
        const std::string_view id = listName.ends_with("BasedCorrections") ? "CorrectionID"
                                    : listName == "CorrectionMasks"        ? "MaskID"
                                                                           : "";
        // An id the item brings itself is kept. This comes after the fields are walked, so inner
        // items are numbered first: for a correction with one mask, both without ids, the mask
        // takes number 1 and the correction number 2.
        if (!id.empty() && !table.contains(std::string(id))) {
            table.emplace(id, LuaTextValue::String(MadeId()));
            madeIds_ = true;
        }
        std::vector<LuaTextField> written;
        for (auto& [name, value] : table) {
            written.push_back({name, std::move(value)});
        }
        return LuaTextValue::Table(std::move(written));
    }

    // A range mask of type 0 limits nothing: Lightroom gives every correction one.
    static bool LimitsNothing(const XmpValue& rangeMask) {
        // Only a structure whose Type is spelled exactly "0" passes. One without a Type counts as
        // limiting, so that its loss is reported.
        return rangeMask.kind == XmpValue::Kind::Struct &&
               std::any_of(rangeMask.fields.begin(), rangeMask.fields.end(),
                           [](const XmpField& field) {
                               return field.name == "Type" && field.value.text == "0";
                           });
    }

    // The next id of a correction or mask: made from the preset's bytes, so that converting a
    // preset again gives the same file.
    std::string MadeId() {
        // The counter goes up first, so in a preset of 5000 bytes the seeds are "1:5000", "2:5000"
        // and so on. The number keeps the ids of one preset apart; the hashes of its bytes, used
        // as the base below, keep those of different presets apart. The ids therefore depend on
        // the order in which the items are read.
        const std::string seed =
            std::to_string(++idsMade_) + ":" + std::to_string(sourceBytes_.size());
        const auto [baseHigh, baseLow] = TwoHashesOfBytes(sourceBytes_, 7, 8);
        const auto [high, low] = TwoHashesOfBytes(seed, baseHigh, baseLow);
        return UuidText(high, low);
    }

    // Names that IsPresetText accepts are noted but not counted, so they cannot make IsOfUse
    // refuse a preset that sets only a process version. The rest are counted even when no report
    // is wanted.
    void LeftBehind(const std::string& name, std::string_view reason) {
        if (!IsPresetText(name)) {
            leftBehindNames_.push_back(name);
        }
        Note(name + " (" + std::string(reason) + ")");
    }

    // Equal notes are kept once: ten corrections that each lose the same field give one line in
    // the report.
    void Note(std::string note) {
        if (wantReport_ && std::find(report_.leftBehind.begin(), report_.leftBehind.end(), note) ==
                               report_.leftBehind.end()) {
            report_.leftBehind.push_back(std::move(note));
        }
    }

    void Default(std::string what) {
        if (wantReport_) {
            report_.defaults.push_back(std::move(what));
        }
    }

    // A view, hashed as late as Finish, so the bytes must outlive the builder.
    std::string_view sourceBytes_;
    const bool wantReport_;
    std::map<std::string, LuaTextValue> settings_;
    // Written apart from the settings: the title (Name) and the UUID, when the preset gives them.
    std::optional<std::string> title_;
    // Kept as the preset spells it; its form is checked only in Finish, which quotes it in the
    // report when it is refused.
    std::optional<std::string> uuid_;
    ConversionReport report_;
    // Separate from the report, because IsOfUse and the text of the refusal need these names even
    // when no report was asked for.
    std::vector<std::string> leftBehindNames_;
    std::size_t idsMade_ = 0;
    // Lets Finish report the made ids in one line, however many there are.
    bool madeIds_ = false;
};

} // namespace

Converted ConvertToLrtemplate(std::string_view sourceBytes, std::string_view fallbackTitle,
                              bool wantReport) {
    const std::vector<XmpField> properties = ReadXmpProperties(sourceBytes);
    if (properties.empty()) {
        throw NotADevelopPreset("no Camera Raw settings in it (an XMP of other metadata)");
    }
    // The type is settled over all properties before the first is added, since PresetType may
    // stand anywhere among them. A missing or empty type is accepted like "Normal".
    for (const XmpField& property : properties) {
        if (property.name == "PresetType" && property.value.text == "Look") {
            throw NotADevelopPreset("a profile (PresetType \"Look\"), not a settings preset");
        }
        if (property.name == "PresetType" && !property.value.text.empty() &&
            property.value.text != "Normal") {
            throw NotADevelopPreset("a Camera Raw preset of type \"" + property.value.text +
                                    "\", not a settings preset");
        }
    }
    LrtemplateBuilder builder(sourceBytes, wantReport);
    for (const XmpField& property : properties) {
        builder.Add(property);
    }
    // Asked after the last property and before Finish, which empties the stored values.
    if (!builder.IsOfUse()) {
        std::string reason = "nothing in it that Lightroom 4 to 6 can hold";
        const auto& behind = builder.LeftBehindNames();
        // With A and B left behind the message ends in ": it sets only A, B, left behind"; with no
        // names it is the bare reason.
        for (std::size_t i = 0; i < behind.size(); ++i) {
            reason.append(i == 0 ? ": it sets only " : ", ").append(behind[i]);
        }
        throw NotADevelopPreset(behind.empty() ? reason : reason + ", left behind");
    }
    return builder.Finish(fallbackTitle);
}

} // namespace morvane
