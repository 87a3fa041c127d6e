/*
 * Works out the user's folders from environment variables and, for documents, the XDG folder list;
 * an empty string means none was found. Nothing here checks that a folder exists. DocumentsFolder
 * needs a home before it looks at the list, since both the list's default place and the fallback
 * lie under it.
 */
#include "platform/user_folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace morvane {
namespace {

std::string Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

// The documents folder named in the user's XDG folder list ("XDG_DOCUMENTS_DIR="$HOME/Docs""),
// or empty.
std::string XdgDocumentsFolder(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset.
    const std::string list =
        (config != nullptr && *config != '\0' ? std::string(config) : home + "/.config") +
        "/user-dirs.dirs";
    std::ifstream file(list);
    constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (!line.starts_with(kKey) || !line.ends_with('"')) {
            continue;
        }
        // Keeps what stands between the quotes: a line of 30 characters ending in $HOME/Docs"
        // loses the 19 of the key and the closing quote, which leaves 10.
        std::string folder = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        if (folder.starts_with("$HOME")) {
            folder = home + folder.substr(5);
        }
        // The first well-formed entry settles the answer, and a relative path in it counts as
        // none.
        return folder.starts_with('/') ? folder : std::string();
    }
    return {};
}

} // namespace

std::string ApplicationDataFolder() {
#ifdef __APPLE__
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/Library/Application Support";
#else
    return {};
#endif
}

std::string DocumentsFolder() {
    const std::string home = Home();
    if (home.empty()) {
        return {};
    }
    const std::string xdg = XdgDocumentsFolder(home);
    return xdg.empty() ? home + "/Documents" : xdg;
}

} // namespace morvane
