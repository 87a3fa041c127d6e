#include "platform/input_method.h"

#include <utility>

namespace morvane {

// POSIX desktops leave the choice of input method to the user's session.
InputMethodSwitcher::InputMethodSwitcher(std::string preferredInputMethod)
    : preferred_(std::move(preferredInputMethod)) {}

void InputMethodSwitcher::ControlFocused() const {}

void InputMethodSwitcher::ControlLeft() const {}

} // namespace morvane
