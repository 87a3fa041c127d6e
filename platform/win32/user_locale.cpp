/*
 * Gives the name of the user's display language, such as en-US, not of the regional formats; empty
 * when the conversion fails.
 */
#include "platform/user_locale.h"

#include "platform/win32/wide_text.h"

#include <windows.h>

namespace morvane {

std::string UserLocaleName() {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
    if (LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0) == 0) {
        return {};
    }
    return Utf8FromWide(name);
}

} // namespace morvane
