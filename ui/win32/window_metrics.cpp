/*
 * Measures the screen and makes fonts through GDI. Both font makers start from the system's
 * message font, read afresh on each call, and change its size and, where needed, its family.
 * CreateMessageFont hands over to CreateFirstInstalledFont unless the ANSI code page is one of
 * four East Asian ones. The caller must delete the font it gets.
 */
#include "ui/win32/window_metrics.h"

#include "ui/core/window_placement.h"

#include <cwchar>

namespace morvane {
namespace {

LOGFONTW MessageLogFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics.lfMessageFont;
}

int CALLBACK NoteFound(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                       LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    // Zero ends the enumeration, as one match is enough.
    return 0;
}

bool IsInstalled(std::wstring_view family) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    // A longer name is cut, keeping the zeroed last element as terminator.
    const std::size_t length = std::min(family.size(), std::size(wanted.lfFaceName) - 1);
    std::wmemcpy(wanted.lfFaceName, family.data(), length);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, NoteFound, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

} // namespace

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int Scaled(int length, int dpi) {
    // MulDiv rounds to nearest: 15 at 144 dpi is 22.5, giving 23.
    return MulDiv(length, dpi, 96);
}

HFONT CreateMessageFont(int dpi) {
    LOGFONTW font = MessageLogFont();
    font.lfHeight = FontHeightAt(font.lfHeight, ScreenDpi(), dpi);
    font.lfWidth = 0;
    switch (GetACP()) {
    case 932:
    case 936:
    case 949:
    case 950:
        return CreateFontIndirectW(&font);
    default:
        // The callee negates the height again, so -12 goes in as 12.
        return CreateFirstInstalledFont(kChineseFontFamilies,
                                        font.lfHeight < 0 ? -font.lfHeight : font.lfHeight);
    }
}

HFONT CreateFirstInstalledFont(std::span<const std::wstring_view> families, int pixels) {
    LOGFONTW font = MessageLogFont();
    for (const std::wstring_view family : families) {
        if (IsInstalled(family)) {
            // Clearing first keeps the old name's tail from following a shorter one.
            std::wmemset(font.lfFaceName, L'\0', std::size(font.lfFaceName));
            std::wmemcpy(font.lfFaceName, family.data(),
                         std::min(family.size(), std::size(font.lfFaceName) - 1));
            break;
        }
    }
    // Negative means character height, without internal leading.
    font.lfHeight = -pixels;
    font.lfWidth = 0;
    font.lfCharSet = DEFAULT_CHARSET;
    return CreateFontIndirectW(&font);
}

} // namespace morvane
