#pragma once

namespace morvane {

// The window's left edge: centred on the screen, the division truncating toward zero, and
// never left of the screen.
constexpr int CentredLeft(int screenWidth, int windowWidth) {
    const int left = (screenWidth - windowWidth) / 2;
    return left < 0 ? 0 : left;
}

// The screen resolution the window is drawn at: the screen's own (`dpi`), or less where the
// window would not fit the work area at it, so that it always fits (never below 48). The
// client area measures `clientWidth` by `clientHeight` at 96; the frame adds `frameWidth` and
// `frameHeight` whatever the resolution.
constexpr int DpiThatFits(int dpi, int clientWidth, int clientHeight, int frameWidth,
                          int frameHeight, int workWidth, int workHeight) {
    const int byWidth = (workWidth - frameWidth) * 96 / clientWidth;
    const int byHeight = (workHeight - frameHeight) * 96 / clientHeight;
    int fitting = dpi < byWidth ? dpi : byWidth;
    fitting = fitting < byHeight ? fitting : byHeight;
    return fitting < 48 ? 48 : fitting;
}

// The height of a font the system gives for the screen's resolution (`screenDpi`), for a window
// drawn at `windowDpi`: scaled with the window, rounded to the nearest pixel, as the window's
// lengths are, so that its text keeps its place in the boxes, rows and captions drawn for it.
// Heights keep their sign (the system's negative character heights stay negative).
constexpr int FontHeightAt(int height, int screenDpi, int windowDpi) {
    const long long scaled = static_cast<long long>(height) * windowDpi;
    const long long half = screenDpi / 2;
    return static_cast<int>(scaled >= 0 ? (scaled + half) / screenDpi
                                        : -((-scaled + half) / screenDpi));
}

// How much a window whose controls are placed by hand is shrunk (its controls and their fonts
// with it) so that it fits the work area with its frame: 1 where it fits as it is, never less
// than a half. The client area measures `clientWidth` by `clientHeight`; the frame adds
// `frameWidth` and `frameHeight`.
constexpr double ScaleThatFits(int clientWidth, int clientHeight, int frameWidth, int frameHeight,
                               int workWidth, int workHeight) {
    const double byWidth = static_cast<double>(workWidth - frameWidth) / clientWidth;
    const double byHeight = static_cast<double>(workHeight - frameHeight) / clientHeight;
    double scale = byWidth < byHeight ? byWidth : byHeight;
    scale = scale < 1 ? scale : 1;
    return scale < 0.5 ? 0.5 : scale;
}

} // namespace morvane
