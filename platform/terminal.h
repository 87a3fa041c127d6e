#pragma once

namespace morvane {

// True when the standard error stream goes to a terminal a person is watching.
bool StandardErrorIsTerminal();

} // namespace morvane
