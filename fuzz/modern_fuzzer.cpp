// Feeds arbitrary bytes to the preset table reader and the conversion for current Camera Raw:
// the reader either reads the input or refuses it with a syntax error, and every preset it
// reads converts to a file a namespace-aware XML parser reads as a settings preset.
#include "engine/conversion.h"
#include "engine/modern/lua_table.h"
#include "fuzz/fuzz_input.h"
#include "support/xmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        morvane::ReadLuaPreset(bytes);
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
