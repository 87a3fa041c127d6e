// Archives by name and member names on Linux, macOS and in the page: names are bytes in
// UTF-8, read through the library however it is reached.
#include "presets/archive_functions.h"

#include <clocale>
#include <locale.h>

namespace morvane {

int OpenArchivePath(const ArchiveFunctions& functions, archive* reader, const std::string& path) {
    return functions.openFilename(reader, path.c_str(), std::size_t{1} << 16);
}

std::optional<std::string> MemberName(const ArchiveFunctions& functions, archive_entry* entry) {
    const char* name = functions.entryPathnameUtf8(entry);
    if (name == nullptr) {
        name = functions.entryPathname(entry);
    }
    return name != nullptr ? std::optional<std::string>(name) : std::nullopt;
}

// The library turns member names into the current locale's encoding: UTF-8 holds every name.
MemberNamesInUtf8::MemberNamesInUtf8() {
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 != nullptr) {
        utf8_ = utf8;
        previous_ = uselocale(utf8);
    }
}

MemberNamesInUtf8::~MemberNamesInUtf8() {
    if (utf8_ != nullptr) {
        uselocale(static_cast<locale_t>(previous_));
        freelocale(static_cast<locale_t>(utf8_));
    }
}

} // namespace morvane
