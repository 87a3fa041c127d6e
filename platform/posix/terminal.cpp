/*
 * Asks isatty about standard error's descriptor, so a redirected stream gives false.
 */
#include "platform/terminal.h"

#include <unistd.h>

namespace morvane {

bool StandardErrorIsTerminal() {
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace morvane
