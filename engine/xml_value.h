#pragma once

#include <string>
#include <string_view>

namespace morvane {

// A preset value as a double-quoted XML attribute value. A value that is one quoted string
// keeps its text; anything else is taken whole. "&", "<" and '"' are written as entities and
// the control bytes XML 1.0 does not allow are dropped, so the result is always well-formed,
// while a value that needed none of that comes out exactly as it went in.
std::string QuotedAttributeValue(std::string_view value);

} // namespace morvane
