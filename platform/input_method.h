#pragma once

#include <string>

namespace morvane {

// Switches the keyboard to an input method named in UTF-8 while a text control has the focus and
// back to the layout that was active when the program started once it loses it. Only East-Asian
// Windows systems have such input methods; elsewhere the switcher does nothing.
class InputMethodSwitcher {
public:
    explicit InputMethodSwitcher(std::string preferredInputMethod);

    // The named input method when it is installed, else the start-up layout.
    void ControlFocused() const;
    // The start-up layout again.
    void ControlLeft() const;

private:
    std::string preferred_;
    [[maybe_unused]] void* startupLayout_ = nullptr;
};

} // namespace morvane
