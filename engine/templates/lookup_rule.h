#pragma once

// The rule that decides whether a source line sets a template key, written for one line at a
// time: the line, trimmed and lower-cased, with one blank on either side of each "=" and
// every tab removed, has the key before its first "=", and the key also occurs in the
// trimmed, lower-cased line itself.
#include "engine/text/code_page.h"

#include <string>
#include <string_view>

namespace morvane {

// The lookup's normal form of a trimmed line, lower-cased on the way, in one pass: the same
// text as lowering it, then replacing every " =" by "=", then removing every tab, then
// replacing every "= " by "=", each replacement scanning from the left without overlaps and
// passing over an occurrence that starts on the second byte of a two-byte character.
// Written into `normal`, whose storage is reused from line to line.
void NormaliseLoweredInto(std::string_view text, const CodePage& codePage, std::string& normal);

// Whether the lower-case `key` occurs in `text` lower-cased.
bool OccursLowered(std::string_view key, std::string_view text);

} // namespace morvane
