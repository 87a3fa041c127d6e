#include "engine/conversion.h"

#include "engine/lrtemplate/lrtemplate_conversion.h"
#include "engine/modern/modern_conversion.h"
#include "engine/templates/template_conversion.h"
#include "engine/text/text.h"

#include <variant>

namespace morvane {

// A template output (and an .lrtemplate) is small: it is made whole in the first step. The
// modern output is read in the first step and made in the second.
struct Conversion::Prepared {
    // The preset's text read from its code page into UTF-8, when it had to be: the output
    // below may hold views of it.
    std::string decoded;
    std::variant<Converted, ModernConversion> output;
    bool wantReport = false;
};

namespace {

std::variant<Converted, ModernConversion> Prepare(Output output, std::string_view sourceBytes,
                                                  const ConversionOptions& options) {
    switch (output) {
    case Output::Old:
        return ConvertWithTemplate(Flavour::Old, sourceBytes, options.codePage, options.wantReport);
    case Output::New:
        return ConvertWithTemplate(Flavour::New, sourceBytes, options.codePage, options.wantReport);
    case Output::Lrtemplate:
        return ConvertToLrtemplate(sourceBytes, options.fallbackTitle, options.wantReport);
    case Output::Modern:
        break;
    }
    return std::variant<Converted, ModernConversion>(
        std::in_place_type<ModernConversion>, sourceBytes, options.fallbackTitle, options.group,
        options.sizes, options.executor);
}

} // namespace

std::string_view SourceExtension(Output output) {
    return output == Output::Lrtemplate ? ".xmp" : ".lrtemplate";
}

std::string_view OutputExtension(Output output) {
    return output == Output::Lrtemplate ? ".lrtemplate" : ".xmp";
}

Conversion::Conversion(Output output, std::string_view sourceBytes,
                       const ConversionOptions& options)
    : prepared_(std::make_unique<Prepared>()) {
    prepared_->wantReport = options.wantReport;
    if (options.readInCodePage && options.codePage.IsDoubleByte() && !IsUtf8(sourceBytes)) {
        if (std::optional<std::string> decoded = options.readInCodePage(sourceBytes)) {
            prepared_->decoded = std::move(*decoded);
            // The text is UTF-8 now, where no byte hides inside another's character.
            ConversionOptions utf8 = options;
            utf8.codePage = CodePage::SingleByte();
            prepared_->output = Prepare(output, prepared_->decoded, utf8);
            return;
        }
    }
    prepared_->output = Prepare(output, sourceBytes, options);
}

Conversion::Conversion(Conversion&&) noexcept = default;

Conversion& Conversion::operator=(Conversion&&) noexcept = default;

Conversion::~Conversion() = default;

ConversionReport Conversion::WriteTo(const ByteSink& write) const {
    if (const auto* modern = std::get_if<ModernConversion>(&prepared_->output)) {
        return modern->WriteTo(write, prepared_->wantReport);
    }
    const Converted& converted = std::get<Converted>(prepared_->output);
    write(converted.bytes);
    return converted.report;
}

Converted Conversion::ToMemory() && {
    if (auto* made = std::get_if<Converted>(&prepared_->output)) {
        return std::move(*made);
    }
    Converted converted;
    converted.report = WriteTo([&](std::string_view piece) { converted.bytes.append(piece); });
    return converted;
}

Converted Convert(Output output, std::string_view sourceBytes, const ConversionOptions& options) {
    return Conversion(output, sourceBytes, options).ToMemory();
}

} // namespace morvane
