#include "engine/text/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace morvane {
namespace {

// Whether the C++ library writes and reads floating-point numbers itself.
#if defined(__cpp_lib_to_chars)
constexpr bool kLibraryHasFloatingPointChars = true;
#else
constexpr bool kLibraryHasFloatingPointChars = false;
#endif

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `text` starts with `word`, letters' case aside.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if ((text[i] | 0x20) != word[i]) {
            return false;
        }
    }
    return true;
}

// The length of "inf", "infinity" or "nan" (with its parenthesised characters) at the start of
// `text`: 0 when none is there.
std::size_t NonNumberLength(std::string_view text) {
    if (StartsWithWord(text, "infinity")) {
        return 8;
    }
    if (StartsWithWord(text, "inf")) {
        return 3;
    }
    if (!StartsWithWord(text, "nan")) {
        return 0;
    }
    if (text.size() > 3 && text[3] == '(') {
        std::size_t at = 4;
        while (at < text.size() && (IsDigit(text[at]) || text[at] == '_' ||
                                    ((text[at] | 0x20) >= 'a' && (text[at] | 0x20) <= 'z'))) {
            ++at;
        }
        if (at < text.size() && text[at] == ')') {
            return at + 1;
        }
    }
    return 3;
}

// The length of the number at the start of `text`, as from_chars would read it: 0 when there is
// none.
std::size_t DecimalNumberLength(std::string_view text) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    const std::size_t start = at;
    if (const std::size_t word = NonNumberLength(text.substr(at)); word > 0) {
        return at + word;
    }
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    std::size_t digits = at - start;
    if (at < text.size() && text[at] == '.') {
        std::size_t after = at + 1;
        while (after < text.size() && IsDigit(text[after])) {
            ++after;
        }
        digits += after - at - 1;
        at = after;
    }
    if (digits == 0) {
        return 0;
    }
    // An exponent counts only with its digits.
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
            ++exponent;
        }
        if (exponent < text.size() && IsDigit(text[exponent])) {
            while (exponent < text.size() && IsDigit(text[exponent])) {
                ++exponent;
            }
            at = exponent;
        }
    }
    return at;
}

// The significant digits (no point, no trailing zeros) and the decimal exponent of the first
// of them, of the shortest text that reads back as `value` (finite, not zero), found by asking
// printf for one digit more until it does.
template <typename Number> void ShortestDigits(Number value, std::string& digits, int& exponent) {
    constexpr int kMostDigits = sizeof(Number) == sizeof(float) ? 9 : 17;
    char buffer[64];
    for (int precision = 1;; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        char* end = nullptr;
        const bool same = sizeof(Number) == sizeof(float)
                              ? std::strtof(buffer, &end) == static_cast<float>(value)
                              : std::strtod(buffer, &end) == static_cast<double>(value);
        if (same || precision == kMostDigits) {
            break;
        }
    }
    // "-d.ddde+XX"
    const std::string_view text(buffer);
    const std::size_t e = text.find('e');
    digits.clear();
    for (const char c : text.substr(0, e)) {
        if (IsDigit(c)) {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    exponent = std::atoi(buffer + e + 1);
}

template <typename Number> std::string Shortest(Number value) {
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) {
        return sign + "inf";
    }
    if (value == 0) {
        return sign + "0";
    }
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    const auto count = static_cast<int>(digits.size());
    // Scientific: "d.ddde+XX", the exponent of two digits at least.
    char exponentText[16];
    std::snprintf(exponentText, sizeof exponentText, "e%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.' + digits.substr(1);
    }
    scientific += exponentText;
    // Fixed: the digits with the point where the exponent puts it, zeros filling in.
    std::string fixed;
    if (exponent < 0) {
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else if (count <= exponent + 1) {
        // A whole number written out in full: its exact digits, not the shortest ones padded.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else {
        const auto point = static_cast<std::size_t>(exponent + 1);
        fixed = digits.substr(0, point) + '.' + digits.substr(point);
    }
    // The shorter, fixed when they are as long.
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <typename Number> std::string LibraryShortest(Number value) {
    if constexpr (kLibraryHasFloatingPointChars) {
        char buffer[64];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, written.ptr);
    } else {
        return Shortest(value);
    }
}

template <typename Number>
std::from_chars_result LibraryRead(std::string_view text, Number& value) {
    if constexpr (kLibraryHasFloatingPointChars) {
        return std::from_chars(text.data(), text.data() + text.size(), value);
    } else {
        return PortableReadDouble(text, value);
    }
}

template <typename Number> std::string LibraryFixed(Number value, int decimals) {
    if constexpr (kLibraryHasFloatingPointChars) {
        char buffer[400];
        const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                           std::chars_format::fixed, decimals);
        return std::string(buffer, written.ptr);
    } else {
        return PortableFixedText(value, decimals);
    }
}

} // namespace

std::from_chars_result PortableReadDouble(std::string_view text, double& value) {
    const std::size_t length = DecimalNumberLength(text);
    if (length == 0) {
        return {text.data(), std::errc::invalid_argument};
    }
    // strtod reads in the "C" locale's way here: the program never sets another.
    const std::string number(text.substr(0, length));
    errno = 0;
    const double read = std::strtod(number.c_str(), nullptr);
    const char* const end = text.data() + length;
    // Too large, or too small to be anything but zero; a number below the normal ones that
    // is not zero reads as it is.
    if (errno == ERANGE && (read == 0 || std::isinf(read))) {
        return {end, std::errc::result_out_of_range};
    }
    value = read;
    return {end, std::errc()};
}

std::string PortableShortestText(double value) {
    return Shortest(value);
}

std::string PortableShortestText(float value) {
    return Shortest(value);
}

std::string PortableFixedText(double value, int decimals) {
    char buffer[400];
    const int written = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return std::string(buffer, static_cast<std::size_t>(written < 0 ? 0 : written));
}

std::from_chars_result ReadDouble(std::string_view text, double& value) {
    return LibraryRead(text, value);
}

std::string ShortestText(double value) {
    return LibraryShortest(value);
}

std::string ShortestText(float value) {
    return LibraryShortest(value);
}

std::string FixedText(double value, int decimals) {
    return LibraryFixed(value, decimals);
}

bool AppendPlainDecimalAsFixed(std::string& out, std::string_view text, int decimals) {
    // At most a sign, nine whole digits, a point and fifteen decimals.
    constexpr std::size_t kLongest = 1 + 9 + 1 + 15;
    if (decimals < 0 || decimals > 15 || text.empty() || text.size() > kLongest) {
        return false;
    }
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    std::size_t at = sign;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    const std::size_t wholeDigits = at - sign;
    // The double read from a number below 10^w lies within 10^w * 2^-53 of it: less than half
    // a step of the last of d decimals while w + d <= 15, so rounding it to d decimals gives
    // the decimal back. Beyond that the full road decides, as it does for leading zeros,
    // which it drops.
    const auto wanted = static_cast<std::size_t>(decimals);
    if (wholeDigits == 0 || wholeDigits + wanted > 15 || (wholeDigits > 1 && text[sign] == '0')) {
        return false;
    }
    std::size_t fraction = 0;
    if (at < text.size()) {
        if (text[at] != '.') {
            return false;
        }
        fraction = text.size() - at - 1;
        if (fraction == 0 || fraction > wanted) {
            return false;
        }
        for (std::size_t digit = at + 1; digit < text.size(); ++digit) {
            if (!isDigit(text[digit])) {
                return false;
            }
        }
    }
    char fixed[kLongest + 1];
    std::memcpy(fixed, text.data(), text.size());
    std::size_t length = text.size();
    if (wanted > 0 && fraction == 0) {
        fixed[length++] = '.';
    }
    std::memset(fixed + length, '0', wanted - fraction);
    length += wanted - fraction;
    out.append(fixed, length);
    return true;
}

} // namespace morvane
