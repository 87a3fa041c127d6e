#pragma once

#include "engine/code_page.h"
#include "engine/templates.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// What became of a source preset's settings in a conversion.
struct ConversionReport {
    // Settings written with the source's value.
    std::vector<std::string> carried;
    // Settings written that the source did not give (a template's defaults, or what
    // Lightroom adds itself).
    std::vector<std::string> defaults;
    // Source settings not written, each with the reason.
    std::vector<std::string> leftBehind;
};

// The report of converting `sourceBytes` in one of the two template flavours: the template's
// settings found in the source, those left at their defaults, and the source's settings the
// template has no line for (read from the preset's settings table when it can be read,
// otherwise from its "key = value" lines).
ConversionReport ReportTemplateConversion(Flavour flavour, std::string_view sourceBytes,
                                          const CodePage& codePage = CodePage::System());

} // namespace morvane
