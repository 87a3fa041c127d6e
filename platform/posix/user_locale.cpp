#include "platform/user_locale.h"

#include <cstdlib>
#include <string_view>

namespace morvane {
namespace {

std::string_view Variable(const char* name) {
    const char* const value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string UserLocaleName() {
    std::string_view locale = Variable("LC_ALL");
    if (locale.empty()) {
        locale = Variable("LC_MESSAGES");
    }
    if (locale.empty()) {
        locale = Variable("LANG");
    }
    // gettext reads LANGUAGE, a list in the order of preference, unless the locale is C, whose
    // messages are the program's own.
    const bool plainLocale =
        locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
    const std::string_view languages = Variable("LANGUAGE");
    if (!plainLocale && !languages.empty()) {
        return std::string(languages.substr(0, languages.find(':')));
    }
    return std::string(locale);
}

} // namespace morvane
