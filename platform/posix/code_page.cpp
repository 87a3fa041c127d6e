#include "platform/code_page.h"

#include <cerrno>
#include <iconv.h>

namespace morvane {

// POSIX systems hand out file names and text in UTF-8 or a single-byte locale; neither
// puts an ASCII byte inside a multi-byte character, so byte rules are exact there.
std::bitset<256> SystemLeadBytes() {
    return {};
}

std::optional<std::string> Utf8FromChinese936(std::string_view text) {
    const iconv_t converter = iconv_open("UTF-8", "GBK");
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    // A GBK character of two bytes takes three in UTF-8; an ASCII byte, one.
    std::string utf8(text.size() * 3 / 2 + 4, '\0');
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    utf8.resize(utf8.size() - outLeft);
    return utf8;
}

std::optional<std::string> Utf8FromSystemCodePage(std::string_view /*text*/) {
    // File names and lists here are the file system's own bytes: nothing to convert.
    return std::nullopt;
}

} // namespace morvane
