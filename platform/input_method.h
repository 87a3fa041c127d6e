#pragma once

#include <cstdint>
#include <string>

namespace morvane {

// Asks the system to switch to the named input method while the window identified by
// `nativeWindow` has the keyboard focus, and back to the layout active at start-up when it
// loses it. Only East-Asian Windows systems have such input methods; elsewhere this does
// nothing.
void PreferInputMethod(std::uintptr_t nativeWindow, const std::string& inputMethodName);

} // namespace morvane
