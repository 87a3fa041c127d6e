/*
 * Builds the text that answers a lone help or version option, or returns nothing so that the
 * window opens; printing it is left to the caller.
 */
#include "ui/core/command_line.h"

namespace morvane {

std::optional<std::string> CommandLineAnswer(const std::vector<std::string>& arguments,
                                             std::string_view program, std::string_view version) {
    // The size test also guards front(), which is undefined on an empty vector. An option beside
    // another argument is not answered: "--help" with a folder gives none.
    if (arguments.size() != 1) {
        return std::nullopt;
    }
    const std::string& only = arguments.front();
    if (only == "--version" || only == "-V") {
        return std::string(program) + " " + std::string(version) + "\n";
    }
    // A lone folder, preset or unknown option ends here with none, since matching is exact and
    // case-sensitive: "-v" is not "-V".
    if (only != "--help" && only != "-h") {
        return std::nullopt;
    }
    const std::string name(program);
    return "Usage: " + name +
           " [FOLDER | PRESET | ARCHIVE]...\n"
           "Opens the window that converts Lightroom develop presets (.lrtemplate) into Camera\n"
           "Raw settings presets (.xmp).\n"
           "  " +
           name +
           " FOLDER             lists the folder's presets in the window\n"
           "  " +
           name +
           " PRESET|ARCHIVE...  converts them for current Camera Raw, keeping\n"
           "                          every setting, into the window's destination folder\n"
           "  " +
           name +
           " -h, --help         prints this and ends\n"
           "  " +
           name +
           " -V, --version      prints the version and ends\n"
           "The command-line program is morvane-cli (morvane-cli --help).\n";
}

} // namespace morvane
