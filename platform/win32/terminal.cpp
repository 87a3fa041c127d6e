/*
 * Asks the C runtime whether standard error is a character device, such as a console.
 */
#include "platform/terminal.h"

#include <cstdio>
#include <io.h>

namespace morvane {

bool StandardErrorIsTerminal() {
    return _isatty(_fileno(stderr)) != 0;
}

} // namespace morvane
