// Feeds arbitrary bytes to the conversion of both flavours and both code-page models, and
// checks what must always hold: one output line per template line plus the closing lines, an
// untouched header, the same lines as the literal rule-by-rule search, and a file that a
// namespace-aware XML parser reads as a settings preset.
#include "engine/conversion.h"
#include "engine/templates/templates.h"
#include "fuzz/fuzz_input.h"
#include "support/literal_conversion.h"
#include "support/xmp_reader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

bool IsWellFormedPreset(const morvane::LineList& output) {
    try {
        const auto reading = morvane::test::ReadXmp(morvane::JoinLines(output));
        return reading.namespaces.at("x") == morvane::test::kMetaNamespace &&
               reading.namespaces.at("rdf") == morvane::test::kRdfNamespace &&
               reading.namespaces.at("crs") == morvane::test::kCameraRawNamespace &&
               (reading.toneCurve.size() == 2 || reading.toneCurve.size() == 6);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using morvane::fuzz::Require;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const morvane::LineList source = morvane::SplitLines(bytes);
    for (const auto flavour : {morvane::Flavour::Old, morvane::Flavour::New}) {
        const auto output =
            flavour == morvane::Flavour::Old ? morvane::Output::Old : morvane::Output::New;
        const auto& templ = morvane::TemplateFor(flavour);
        const std::size_t headerCount = morvane::HeaderCountFor(flavour);
        for (const auto& codePage :
             {morvane::CodePage::SingleByte(), morvane::CodePage::Chinese936()}) {
            const std::string text = morvane::Convert(output, bytes, {.codePage = codePage}).bytes;
            const morvane::LineList lines = morvane::SplitLines(text);
            const std::size_t closing = lines.size() - templ.size();
            Require(closing == 9 || closing == 13);
            for (std::size_t i = 0; i < headerCount; ++i) {
                Require(lines[i] == templ[i]);
            }
            Require(IsWellFormedPreset(lines));
            // The indexed lookup over the file's bytes gives what the line-by-line search
            // over its lines gives.
            Require(text == morvane::JoinLines(morvane::test::LiteralConvertLines(
                                templ, headerCount, source, codePage)));
        }
    }
    return 0;
}
