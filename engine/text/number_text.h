#pragma once

#include <charconv>
#include <string>
#include <string_view>

// Floating-point numbers to and from text exactly as the C++ library's to_chars and from_chars
// give them: locale-free, the shortest text that reads back to the same number, or a fixed
// number of decimals. Where the library lacks them for floating point (the libc++ the page is
// built with), a portable form built on the C library's correctly rounded printf and strtod
// stands in; both are compiled everywhere, and a test holds the portable form to the library's.
namespace morvane {

// Reads the longest decimal number at the start of `text` ("-1.5e3"; no "+", no spaces, no
// hexadecimal), as from_chars does.
std::from_chars_result ReadDouble(std::string_view text, double& value);
// The shortest text that reads back as `value`, fixed or scientific, whichever is shorter.
std::string ShortestText(double value);
std::string ShortestText(float value);
// `value` with `decimals` digits after the point.
std::string FixedText(double value, int decimals);

// Appends to `out` what FixedText gives, with `decimals` (0 to 15) digits after the point, for
// the number that ReadDouble reads from all of `text`, where the text alone tells it: a plain
// decimal ("-12.5", "0.484258") of one to nine whole digits (no leading zero) and at most
// `decimals` after the point. The double nearest such a number lies within a ten-millionth of
// it, so the fixed text is the decimal's own digits padded with zeros. Returns false, writing
// nothing, for any other text; a caller then reads and formats it in full.
bool AppendPlainDecimalAsFixed(std::string& out, std::string_view text, int decimals);

// The portable forms.
std::from_chars_result PortableReadDouble(std::string_view text, double& value);
std::string PortableShortestText(double value);
std::string PortableShortestText(float value);
std::string PortableFixedText(double value, int decimals);

} // namespace morvane
