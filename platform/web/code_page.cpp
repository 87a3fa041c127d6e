// Code pages in the page's WebAssembly: the browser's own decoder reads GBK, so the module
// carries no conversion tables of its own.
#include "platform/code_page.h"

#include <emscripten.h>

namespace morvane {
namespace {

// Decodes the `size` bytes at `bytes` as GBK into UTF-8 at `out` (room for `room` bytes with a
// closing zero); the bytes written, or -1 when they are no GBK or do not fit.
EM_JS(int, DecodeGbk, (const char* bytes, int size, char* out, int room), {
    try {
        const text =
            new TextDecoder('gbk', {fatal : true}).decode(HEAPU8.subarray(bytes, bytes + size));
        const written = stringToUTF8(text, out, room);
        return lengthBytesUTF8(text) < room ? written : -1;
    } catch (error) {
        return -1;
    }
});

} // namespace

// The page's file names and texts are UTF-8.
std::bitset<256> SystemLeadBytes() {
    return {};
}

std::optional<std::string> Utf8FromChinese936(std::string_view text) {
    // A GBK character of two bytes takes three in UTF-8; an ASCII byte, one.
    std::string utf8(text.size() * 3 / 2 + 4, '\0');
    const int written = DecodeGbk(text.data(), static_cast<int>(text.size()), utf8.data(),
                                  static_cast<int>(utf8.size()));
    if (written < 0) {
        return std::nullopt;
    }
    utf8.resize(static_cast<std::size_t>(written));
    return utf8;
}

std::optional<std::string> Utf8FromSystemCodePage(std::string_view /*text*/) {
    return std::nullopt;
}

} // namespace morvane
