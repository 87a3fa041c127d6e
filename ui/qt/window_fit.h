#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

namespace morvane {

// The room a window manager's frame usually takes around a window (borders and title bar),
// before the window is shown and its own is known.
inline constexpr QSize kUsualFrame(16, 39);

// Shrinks a window whose controls are placed by hand, the controls' places, sizes and fonts
// with it, so that the window and its frame fit `workArea` (a high resolution on a small
// screen, where the toolkit's scaling makes it larger than the screen); a window that fits is
// left as it is. Returns the scale applied.
double FitWithin(QWidget& window, const QRect& workArea, QSize frame = kUsualFrame);

} // namespace morvane
