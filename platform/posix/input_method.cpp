#include "platform/input_method.h"

namespace morvane {

// POSIX desktops leave the choice of input method to the user's session.
void PreferInputMethod(std::uintptr_t /*nativeWindow*/, const std::string& /*inputMethodName*/) {}

} // namespace morvane
