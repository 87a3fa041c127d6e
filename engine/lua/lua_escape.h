#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane::lua {

// Where an escape of a quoted string ends, and what was wrong with it (empty when nothing).
struct EscapeDecoded {
    std::size_t end;
    std::string problem;
};

// Decodes the escape whose letter stands at `at` in `text` (right after its backslash),
// appending what it stands for to `out`: the letters of Lua 5.4 (\n, \t, ..., \z, \xHH,
// \u{XXX}, \ddd) and an escaped line end. On a bad escape, `end` is where reading stopped.
EscapeDecoded DecodeEscape(std::string_view text, std::size_t at, std::string& out);

} // namespace morvane::lua
