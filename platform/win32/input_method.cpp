/*
 * Switches the keyboard layout to the preferred input method when a control gains the focus, and
 * back to the layout noted at construction when it loses it.
 */
#include "platform/input_method.h"

#include "platform/win32/wide_text.h"

#include <utility>
#include <vector>

// windows.h must come first: imm.h relies on its types.
#include <windows.h>
// clang-format off
#include <imm.h>
// clang-format on

namespace morvane {

InputMethodSwitcher::InputMethodSwitcher(std::string preferredInputMethod)
    : preferred_(std::move(preferredInputMethod)), startupLayout_(GetKeyboardLayout(0)) {}

void InputMethodSwitcher::ControlFocused() const {
    const int count = GetKeyboardLayoutList(0, nullptr);
    std::vector<HKL> layouts(static_cast<std::size_t>(count > 0 ? count : 0));
    GetKeyboardLayoutList(count, layouts.data());
    for (const HKL layout : layouts) {
        wchar_t description[256] = {};
        // The limit of 255 leaves the last of the 256 zeroed characters as terminator. The
        // description must equal the preferred name exactly.
        if (ImmIsIME(layout) && ImmGetDescriptionW(layout, description, 255) > 0 &&
            preferred_ == Utf8FromWide(description)) {
            ActivateKeyboardLayout(layout, 0);
            return;
        }
    }
    // With no match, the startup layout is activated.
    ControlLeft();
}

void InputMethodSwitcher::ControlLeft() const {
    ActivateKeyboardLayout(static_cast<HKL>(startupLayout_), 0);
}

} // namespace morvane
