#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <windows.h>

namespace morvane {

// The box a batch shows while it runs, inside the window over its controls: its title, a line
// with how far it is and the preset in hand, a progress bar and Cancel. The window's own
// controls are disabled meanwhile (it draws and answers, and starts nothing else), and enabled
// again when the box goes.
class Win32BatchProgress {
public:
    Win32BatchProgress(HWND owner, HFONT font, int dpi, std::size_t total,
                       std::function<void()> cancel);
    Win32BatchProgress(const Win32BatchProgress&) = delete;
    Win32BatchProgress& operator=(const Win32BatchProgress&) = delete;
    ~Win32BatchProgress();

    void Show(std::size_t done, std::size_t total, const std::string& current);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HWND owner_;
    std::function<void()> cancel_;
    HWND box_ = nullptr;
    HWND line_ = nullptr;
    HWND bar_ = nullptr;
};

} // namespace morvane
