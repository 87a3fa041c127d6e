// The archive library reached on Linux and macOS: opened the first time an archive is read, not
// when the program starts, for it brings a dozen other libraries with it, which would lengthen
// every start for the few runs that read an archive.
#include "archive_library.h"
#include "presets/archive_functions.h"

#include <cstring>
#include <dlfcn.h>

namespace morvane {
namespace {

// Points `function` at the library's function `name`, or says which one it lacks.
template <typename Function>
void Find(void* library, const char* name, Function& function, std::string& failure) {
    void* const found = ::dlsym(library, name);
    if (found == nullptr) {
        if (failure.empty()) {
            failure = std::string("The archive library has no ") + name;
        }
        return;
    }
    static_assert(sizeof function == sizeof found);
    std::memcpy(&function, &found, sizeof function);
}

ArchiveFunctions OpenArchiveLibrary() {
    ArchiveFunctions functions;
    void* library = nullptr;
    std::string reasons;
    for (const char* const name : kArchiveLibraryNames) {
        // An empty name would open this program itself.
        if (*name == '\0') {
            continue;
        }
        library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (library != nullptr) {
            break;
        }
        const char* const reason = ::dlerror();
        reasons += reasons.empty() ? "" : "; ";
        reasons += reason != nullptr ? reason : name;
    }
    if (library == nullptr) {
        functions.failure = "The archive library could not be opened (" + reasons + ")";
        return functions;
    }
    // Kept open for the rest of the run: the functions found stay valid.
    std::string& failure = functions.failure;
    Find(library, "archive_read_new", functions.readNew, failure);
    Find(library, "archive_read_free", functions.readFree, failure);
    Find(library, "archive_read_support_filter_all", functions.supportFilterAll, failure);
    Find(library, "archive_read_support_format_all", functions.supportFormatAll, failure);
    Find(library, "archive_read_set_options", functions.setOptions, failure);
    Find(library, "archive_read_open_filename", functions.openFilename, failure);
    Find(library, "archive_read_next_header", functions.nextHeader, failure);
    Find(library, "archive_read_data", functions.readData, failure);
    Find(library, "archive_error_string", functions.errorString, failure);
    Find(library, "archive_entry_filetype", functions.entryFiletype, failure);
    Find(library, "archive_entry_pathname", functions.entryPathname, failure);
    Find(library, "archive_entry_pathname_utf8", functions.entryPathnameUtf8, failure);
    Find(library, "archive_entry_size", functions.entrySize, failure);
    Find(library, "archive_format", functions.format, failure);
    return functions;
}

} // namespace

const ArchiveFunctions& TheArchiveFunctions() {
    static const ArchiveFunctions functions = OpenArchiveLibrary();
    return functions;
}

} // namespace morvane
