#pragma once

#include <string>
#include <string_view>

namespace morvane {

// Whether `byte` is a control byte XML 1.0 does not allow, which the writers below leave out.
bool IsDroppedFromXml(char byte);

// A preset value as a double-quoted XML attribute value. A value that is one quoted string
// keeps its text; anything else is taken whole. "&", "<" and '"' are written as entities, the
// control bytes XML 1.0 does not allow are dropped, and a byte that is not part of a valid
// UTF-8 character is written as the character reference of its own value (as an XMP reader
// that meets such a byte takes it, Latin-1). The result is always well-formed, while a value
// that needed none of that comes out exactly as it went in.
std::string QuotedAttributeValue(std::string_view value);

// The same, appended to `out`.
void AppendQuotedAttributeValue(std::string& out, std::string_view value);

// `text` escaped the same way for any XML attribute value or element text, except that tabs
// and line ends become character references, so that a parser gives them back unchanged.
std::string EscapedXmlText(std::string_view text);

// The same, appended to `out`.
void AppendEscapedXmlText(std::string& out, std::string_view text);

// Whether `byte` stands in XML text as it is, whatever follows: printable ASCII other than the
// markup characters.
constexpr bool IsPlainXmlByte(unsigned char byte) {
    return byte >= 0x20 && byte < 0x7F && byte != '&' && byte != '<' && byte != '>' && byte != '"';
}

// Whether every byte of `text` does. Asked of nearly every value written: kept inline.
inline bool IsPlainXmlText(std::string_view text) {
    for (const char byte : text) {
        if (!IsPlainXmlByte(static_cast<unsigned char>(byte))) {
            return false;
        }
    }
    return true;
}

} // namespace morvane
