// Feeds arbitrary bytes to the line splitting and the conversion of both flavours and both
// code-page models, and checks what must always hold: one output line per template line plus
// the closing lines, an untouched header, and the same lines as the literal rule-by-rule search.
#include "engine/conversion.h"
#include "support/literal_conversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const morvane::LineList source = morvane::SplitLines(bytes);
    for (const auto flavour : {morvane::Flavour::Old, morvane::Flavour::New}) {
        for (const auto& codePage :
             {morvane::CodePage::SingleByte(), morvane::CodePage::Chinese936()}) {
            const auto& templ = morvane::TemplateFor(flavour);
            const morvane::LineList output =
                morvane::ConvertLines(templ, morvane::HeaderCountFor(flavour), source, codePage);
            const std::size_t closing = output.size() - templ.size();
            if (closing != 9 && closing != 13) {
                std::abort();
            }
            // The header is never touched and the packet stays closed.
            for (std::size_t i = 0; i < morvane::HeaderCountFor(flavour); ++i) {
                if (output[i] != templ[i]) {
                    std::abort();
                }
            }
            if (output.back() != "</x:xmpmeta>") {
                std::abort();
            }
            // The indexed lookup gives what the line-by-line search gives.
            if (output != morvane::test::LiteralConvertLines(
                              templ, morvane::HeaderCountFor(flavour), source, codePage)) {
                std::abort();
            }
        }
    }
    return 0;
}
