#pragma once

#include <string>

namespace morvane {

// The locale the user reads messages in, as the system names it: on POSIX systems, as gettext
// finds it (the first of LANGUAGE's list, unless the locale is C; else LC_ALL, LC_MESSAGES,
// LANG, the first that is set), "zh_CN.UTF-8" or "C" say; on Windows, the language of the
// user's interface, "zh-CN" say. Empty when none is set.
std::string UserLocaleName();

} // namespace morvane
