// Feeds arbitrary bytes to the preset table reader and the conversion for current Camera Raw:
// the reader either reads the input or refuses it with a syntax error, the settings table read
// again in two parts gives the same settings, every preset it reads converts to a file a
// namespace-aware XML parser reads as a settings preset, and the way of large presets (the
// table read again in parts of a few settings) gives the same file and report as the table
// kept.
#include "engine/conversion.h"
#include "engine/lua/lua_reader.h"
#include "fuzz/fuzz_input.h"
#include "support/xmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A field as the reading has it: its name (or none), what it holds, and how many fields.
struct FieldSeen {
    bool positional;
    std::string name;
    std::string text;
    bool table;
    std::size_t fields;
    bool operator==(const FieldSeen&) const = default;
};

FieldSeen Seen(const morvane::LuaField& field) {
    const morvane::LuaValue value = field.Value();
    return {field.IsPositional(), std::string(field.Name()), std::string(value.Text()),
            value.IsTable(), value.Fields().size()};
}

// The fields of the last settings table a reading hands over, where the table's fields start
// and end, and where each field named by a Lua name starts (its name).
class SettingsSeen : public morvane::SettingsVisitor {
public:
    explicit SettingsSeen(std::string_view preset) : preset_(preset) {}

    void BeginSettings(std::size_t at) override {
        fields.clear();
        wordsAt.clear();
        fieldsAt = at;
    }
    void EndSettings(std::size_t at) override { endAt = at; }
    void Setting(const morvane::LuaField& field) override {
        if (field.NameIsWord()) {
            wordsAt.push_back(static_cast<std::size_t>(field.Name().data() - preset_.data()));
        }
        fields.push_back(Seen(field));
    }

    std::vector<FieldSeen> fields;
    std::vector<std::size_t> wordsAt;
    std::size_t fieldsAt = 0;
    std::size_t endAt = 0;

private:
    std::string_view preset_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        // The settings handed over one at a time are those the whole table holds.
        const morvane::LuaDocument whole = morvane::ReadLuaPreset(bytes);
        SettingsSeen handedOver(bytes);
        morvane::ReadLuaPreset(bytes, handedOver);
        // Read again in two parts, cut where the middle field named by a Lua name starts.
        if (!handedOver.wordsAt.empty()) {
            const std::size_t cut = handedOver.wordsAt[handedOver.wordsAt.size() / 2];
            SettingsSeen parts(bytes);
            morvane::ReadLuaSettingsPart(bytes, handedOver.fieldsAt, cut, parts);
            morvane::ReadLuaSettingsPart(bytes, cut, handedOver.endAt, parts);
            morvane::fuzz::Require(parts.fields == handedOver.fields);
        }
        const auto value = whole.Root().Find("value");
        const auto settings = value ? value->Find("settings") : std::nullopt;
        if (settings && settings->IsTable()) {
            std::vector<FieldSeen> kept;
            for (const morvane::LuaField field : settings->Fields()) {
                kept.push_back(Seen(field));
            }
            morvane::fuzz::Require(kept == handedOver.fields);
        }
    } catch (const morvane::LuaSyntaxError&) {
    }
    morvane::Converted converted;
    try {
        converted = morvane::Convert(morvane::Output::Modern, bytes,
                                     {.codePage = morvane::CodePage::SingleByte(),
                                      .fallbackTitle = "fuzz",
                                      .wantReport = true});
    } catch (const morvane::PresetFormatError&) {
        return 0;
    }
    // Every input taken for a large preset: read again in parts of two named settings.
    const morvane::Converted inParts =
        morvane::Convert(morvane::Output::Modern, bytes,
                         {.codePage = morvane::CodePage::SingleByte(),
                          .fallbackTitle = "fuzz",
                          .wantReport = true,
                          .sizes = {.keptPresetBytes = 0, .partSettings = 2}});
    morvane::fuzz::Require(inParts.bytes == converted.bytes);
    morvane::fuzz::Require(inParts.report.carried == converted.report.carried);
    morvane::fuzz::Require(inParts.report.defaults == converted.report.defaults);
    morvane::fuzz::Require(inParts.report.leftBehind == converted.report.leftBehind);
    bool wellFormed = true;
    try {
        const auto reading = morvane::test::ReadXmp(converted.bytes);
        wellFormed = reading.namespaces.at("crs") == morvane::test::kCameraRawNamespace;
    } catch (const std::exception&) {
        wellFormed = false;
    }
    morvane::fuzz::Require(wellFormed);
    return 0;
}
