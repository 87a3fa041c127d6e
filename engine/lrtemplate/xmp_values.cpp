/*
 * Converts the text of a preset value to a typed Lua value. ScalarValue tries a boolean first,
 * then a number unless the name calls for text, and falls back to a string, so it has a result for
 * any input. LuaNumberText checks the grammar before it reads the number, then picks the shortest
 * suitable spelling; PointOf uses it for both halves of a curve point. Failure to parse is an
 * empty optional, not an error.
 */
#include "engine/lrtemplate/xmp_values.h"

#include "engine/text/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace morvane {
namespace {

// Whether `text` is a decimal number: an optional sign, digits with an optional point, an
// optional exponent; at least one digit before the exponent.
bool IsDecimalNumber(std::string_view text) {
    // One cursor moves over the text, and each part takes what it can. ".5" and "5." pass; "." has
    // no digit and "1e" no exponent digits, so both fail.
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
            ++at;
        }
        return at - start;
    };
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (digits() == 0) {
            return false;
        }
    }
    // Leftover characters mean it was no number: "0x10" stops at the x.
    return at == text.size();
}

std::string SixDecimals(double number) {
    return FixedText(number, 6);
}

// The name must be longer than the ending, so a field called just "Name" or "Digest" does not
// match.
bool EndsWith(std::string_view name, std::string_view end) {
    return name.size() > end.size() && name.ends_with(end);
}

} // namespace

std::optional<std::string> LuaNumberText(std::string_view text, NumberPrecision precision) {
    if (!IsDecimalNumber(text)) {
        return std::nullopt;
    }
    // The check above has ruled out an empty text, so front() has a character to read.
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    double value = 0;
    const auto read = ReadDouble(digits, value);
    if (read.ec != std::errc() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // Also catches negative zero, so "-0.00" becomes "0" and not "-0".
    if (value == 0) {
        return "0";
    }
    // Below this bound a whole double fits the integer exactly, so the cast is defined and
    // "1.000000" becomes "1".
    if (std::abs(value) < 1e15 && value == std::floor(value)) {
        return std::to_string(static_cast<std::int64_t>(value));
    }
    if (precision == NumberPrecision::Single && std::abs(value) < 1e15) {
        const auto single = static_cast<float>(value);
        // Only where the single-precision number is what the text says, to its six decimals.
        if (SixDecimals(static_cast<double>(single)) == SixDecimals(value)) {
            return ShortestText(single);
        }
    }
    return ShortestText(value);
}

std::optional<bool> BooleanOf(std::string_view text) {
    if (text == "True" || text == "true") {
        return true;
    }
    if (text == "False" || text == "false") {
        return false;
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> PointOf(std::string_view text) {
    // Splits at the first comma; a second one stays in the y part, which then fails as a number.
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    // LuaNumberText accepts no blanks, so the space in "0, 255" has to go first.
    const auto trimmed = [](std::string_view part) {
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        return part;
    };
    auto x = LuaNumberText(trimmed(text.substr(0, comma)), NumberPrecision::Double);
    auto y = LuaNumberText(trimmed(text.substr(comma + 1)), NumberPrecision::Double);
    if (!x || !y) {
        return std::nullopt;
    }
    return std::pair{std::move(*x), std::move(*y)};
}

bool IsTextSetting(std::string_view name) {
    return name == "ProcessVersion" || name == "CameraProfile" || name == "WhiteBalance" ||
           name == "What" || name == "UUID" || EndsWith(name, "Digest") || EndsWith(name, "Name") ||
           EndsWith(name, "Filename") || EndsWith(name, "Setup");
}

LuaTextValue ScalarValue(std::string_view name, std::string_view text, NumberPrecision precision) {
    // Comes before the test of the name, so even a text setting becomes a boolean when its text is
    // "True".
    if (const auto boolean = BooleanOf(text)) {
        return LuaTextValue::Boolean(*boolean);
    }
    if (!IsTextSetting(name)) {
        if (auto number = LuaNumberText(text, precision)) {
            return LuaTextValue::Number(std::move(*number));
        }
    }
    return LuaTextValue::String(std::string(text));
}

} // namespace morvane
