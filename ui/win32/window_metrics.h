#pragma once

#include <array>
#include <span>
#include <string_view>
#include <windows.h>

// The screen's scale and the fonts the window and its boxes use.
namespace morvane {

// The screen's pixels per inch (96 at 100%).
int ScreenDpi();
// A length given in device-independent pixels, in the screen's pixels.
int Scaled(int length, int dpi);

// A font, deleted with its owner.
class GdiFont {
public:
    explicit GdiFont(HFONT font) : font_(font) {}
    GdiFont(const GdiFont&) = delete;
    GdiFont& operator=(const GdiFont&) = delete;
    ~GdiFont() { DeleteObject(font_); }
    HFONT get() const { return font_; }

private:
    HFONT font_;
};

// The families, first found first, of the font that draws Chinese: the buttons' always, every
// control's where the system's code page is not an East Asian one.
inline constexpr std::array<std::wstring_view, 5> kChineseFontFamilies = {
    L"NSimSun", L"SimSun", L"Microsoft YaHei", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"};

// The system's font for messages, which the window's controls and its boxes use, for a window
// drawn at `dpi` (the system gives it for the screen's resolution: a window drawn lower to fit
// the screen gets it as much smaller); where the system's code page is not an East Asian one
// (whose message font draws Chinese), of the same size in the first Chinese family installed.
HFONT CreateMessageFont(int dpi);
// The first of these families the system has, `pixels` high; the message font's family when it
// has none of them.
HFONT CreateFirstInstalledFont(std::span<const std::wstring_view> families, int pixels);

} // namespace morvane
