#pragma once

#include "engine/conversion.h"
#include "engine/templates/prepared_template.h"
#include "engine/templates/source_index.h"

#include <string_view>

namespace morvane {

// What a template conversion did with the source's settings: the template's settings found in
// `index`, those left at their defaults, and the source's settings the template has no line
// for (read from the preset's settings table when it can be read, otherwise from its
// "key = value" lines).
ConversionReport ReportTemplateConversion(const PreparedTemplate& prepared,
                                          const SourceIndex& index, std::string_view sourceBytes);

} // namespace morvane
