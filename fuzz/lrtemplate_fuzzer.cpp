// Feeds arbitrary bytes to the conversion of Camera Raw presets into Lightroom presets: it
// either refuses the input (no XMP, no settings preset, one Lua 5.1 could not load) or writes
// a preset that Lua 5.1's own loader loads in an empty environment, that the preset reader
// reads whole, with the title and the settings table a Lightroom preset has, that the
// conversion for current Camera Raw converts in turn, and that converting again gives byte
// for byte.
#include "engine/conversion.h"
#include "engine/lua/lua_reader.h"
#include "fuzz/fuzz_input.h"
#include "support/lua51_loader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const morvane::ConversionOptions options{.fallbackTitle = "fuzz", .wantReport = true};
    morvane::Converted converted;
    try {
        converted = morvane::Convert(morvane::Output::Lrtemplate, bytes, options);
    } catch (const morvane::PresetFormatError&) {
        return 0;
    }
    morvane::fuzz::Require(morvane::test::Lua51LoadProblem(converted.bytes).empty());
    const morvane::LuaDocument preset = morvane::ReadLuaPreset(converted.bytes);
    const auto title = preset.Root().Find("title");
    morvane::fuzz::Require(title && title->IsString());
    const auto value = preset.Root().Find("value");
    const auto settings = value ? value->Find("settings") : std::nullopt;
    morvane::fuzz::Require(settings && settings->IsTable() && !settings->Fields().empty());
    morvane::Convert(morvane::Output::Modern, converted.bytes, {.fallbackTitle = "fuzz"});
    morvane::fuzz::Require(morvane::Convert(morvane::Output::Lrtemplate, bytes, options).bytes ==
                           converted.bytes);
    return 0;
}
