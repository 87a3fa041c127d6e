#pragma once

#include "engine/templates/key_table.h"
#include "engine/templates/templates.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// A template with the work that does not depend on the source done once: the table of the
// lower-cased keys it looks up and, for each line, the id of its key in that table (none for
// a line that is always copied: the header, a namespace declaration, a line without a key).
struct PreparedTemplate {
    // The template's own spelling of each line's key.
    std::vector<std::string> keys;
    std::vector<std::optional<std::size_t>> keyIds;
    KeyTable keyTable;
    // The lines as one text, each followed by CR LF; line n starts at lineStarts[n], and
    // lineStarts has one more entry, the text's size, so that runs of lines copy in one piece.
    std::string text;
    std::vector<std::size_t> lineStarts;
    // For a line whose value a source may replace: what stands before the new value
    // ("   crs:" and the key and "=") and what follows the old value (the ">" that closes the
    // description's start tag on its last line).
    std::vector<std::string> attributeStarts;
    std::vector<std::string> attributeEnds;
};

// The built-in template of a flavour, prepared on first use.
const PreparedTemplate& PreparedTemplateFor(Flavour flavour);

} // namespace morvane
