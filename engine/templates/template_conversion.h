#pragma once

#include "engine/conversion.h"
#include "engine/templates/templates.h"

#include <string_view>

namespace morvane {

// Fills a flavour's built-in template in from the lines of a source preset: the header lines
// are copied, every further attribute line takes the value of the first source line that sets
// the same key (compared case-insensitively), every other line is copied, and a tone curve
// chosen from the values met closes the packet. Every line ends in CR LF. The report, when
// asked for, comes from the same reading of the source.
Converted ConvertWithTemplate(Flavour flavour, std::string_view sourceBytes,
                              const CodePage& codePage, bool wantReport);

} // namespace morvane
