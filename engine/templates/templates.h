#pragma once

#include "engine/text/line_list.h"

#include <cstddef>
#include <string_view>

namespace morvane {

// The two kinds of Camera Raw preset written: `Old` carries settings version 6.5 and process
// version 5.7, which a preset may override; `New` is for Camera Raw 6.7 and later, with
// version 7.0 and process version 6.7 fixed.
enum class Flavour { Old, New };

enum class ToneCurve { Linear, MediumContrast, StrongContrast };

// The XMP packet opened up to the last attribute of its description, one line per entry.
const LineList& TemplateFor(Flavour flavour);

// How many first lines of the flavour's template are copied without looking anything up.
std::size_t HeaderCountFor(Flavour flavour);

// The tone curve and the lines that close the packet, appended after the template.
const LineList& ClosingLines(ToneCurve curve);

} // namespace morvane
