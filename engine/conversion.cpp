#include "engine/conversion.h"

#include "engine/modern/modern_conversion.h"
#include "engine/templates/template_conversion.h"

namespace morvane {

Converted Convert(Output output, std::string_view sourceBytes, const ConversionOptions& options) {
    switch (output) {
    case Output::Old:
        return ConvertWithTemplate(Flavour::Old, sourceBytes, options.codePage, options.wantReport);
    case Output::New:
        return ConvertWithTemplate(Flavour::New, sourceBytes, options.codePage, options.wantReport);
    case Output::Modern:
        break;
    }
    return ConvertModern(sourceBytes, options.fallbackTitle, options.group, options.wantReport);
}

} // namespace morvane
