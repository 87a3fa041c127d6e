/*
 * Turns text in a Windows code page into UTF-8 by way of UTF-16, and finds which bytes open a
 * two-byte character in the system's own page. Both converters go through one helper and differ
 * only in the page they pass; bytes invalid in that page give no value.
 */
#include "platform/code_page.h"

#include "platform/win32/wide_text.h"

#include <climits>
#include <windows.h>

namespace morvane {

std::bitset<256> SystemLeadBytes() {
    // The ANSI code page the system gives this program (936 on Simplified Chinese Windows).
    const UINT codePage = GetACP();
    std::bitset<256> lead;
    for (unsigned byte = 0; byte < 256; ++byte) {
        if (IsDBCSLeadByteEx(codePage, static_cast<BYTE>(byte))) {
            lead.set(byte);
        }
    }
    return lead;
}

namespace {

std::optional<std::string> Utf8FromCodePage(UINT codePage, std::string_view text) {
    // MultiByteToWideChar fails on a size of zero, so empty text is answered before the call.
    if (text.empty()) {
        return std::string();
    }
    if (text.size() > INT_MAX) {
        return std::nullopt;
    }
    const int size = static_cast<int>(text.size());
    // This call only measures, in UTF-16 units; the second fills a string of that size.
    const int length =
        MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (length == 0) {
        return std::nullopt;
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(), length);
    return Utf8FromWide(wide);
}

} // namespace

std::optional<std::string> Utf8FromSystemCodePage(std::string_view text) {
    return Utf8FromCodePage(GetACP(), text);
}

std::optional<std::string> Utf8FromChinese936(std::string_view text) {
    return Utf8FromCodePage(936, text);
}

} // namespace morvane
