#pragma once

namespace morvane {

// The window's left edge: centred on the screen, the division truncating toward zero, and
// never left of the screen.
constexpr int CentredLeft(int screenWidth, int windowWidth) {
    const int left = (screenWidth - windowWidth) / 2;
    return left < 0 ? 0 : left;
}

} // namespace morvane
