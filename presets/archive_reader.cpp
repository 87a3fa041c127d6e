#include "presets/archive_reader.h"

#include "archive_library.h"
#include "engine/text/text.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/interruption.h"

#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <locale.h>

namespace morvane {
namespace {

// The functions of the archive library this program calls. The library is opened the first
// time an archive is read, not when the program starts: it brings a dozen other libraries with
// it, which would lengthen every start for the few runs that read an archive.
struct ArchiveFunctions {
    decltype(&archive_read_new) readNew = nullptr;
    decltype(&archive_read_free) readFree = nullptr;
    decltype(&archive_read_support_filter_all) supportFilterAll = nullptr;
    decltype(&archive_read_support_format_all) supportFormatAll = nullptr;
    decltype(&archive_read_set_options) setOptions = nullptr;
    decltype(&archive_read_open_filename) openFilename = nullptr;
    decltype(&archive_read_next_header) nextHeader = nullptr;
    decltype(&archive_read_data) readData = nullptr;
    decltype(&archive_error_string) errorString = nullptr;
    decltype(&archive_entry_filetype) entryFiletype = nullptr;
    decltype(&archive_entry_pathname) entryPathname = nullptr;
    decltype(&archive_entry_pathname_utf8) entryPathnameUtf8 = nullptr;
    // Why the library could not be opened, or empty when it was.
    std::string failure;
};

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
    return functions;
}

// The library's functions, opened once in a run, by whichever thread reads an archive first.
const ArchiveFunctions& TheArchiveFunctions() {
    static const ArchiveFunctions functions = OpenArchiveLibrary();
    return functions;
}

// While it lives, this thread reads and writes text as UTF-8, whatever the program's locale:
// the archive library turns member names into the current locale's encoding, and UTF-8 holds
// every name.
class Utf8ForThisThread {
public:
    Utf8ForThisThread() : utf8_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
        if (utf8_ != nullptr) {
            previous_ = uselocale(utf8_);
        }
    }
    Utf8ForThisThread(const Utf8ForThisThread&) = delete;
    Utf8ForThisThread& operator=(const Utf8ForThisThread&) = delete;
    ~Utf8ForThisThread() {
        if (utf8_ != nullptr) {
            uselocale(previous_);
            freelocale(utf8_);
        }
    }

private:
    locale_t utf8_;
    locale_t previous_ = nullptr;
};

} // namespace

struct ArchiveReader::Library {
    explicit Library(const ArchiveFunctions& library)
        : functions(library), reader(library.readNew()) {}
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library() { functions.readFree(reader); }

    // The reader's last error, or `otherwise` when it gives none.
    std::string ErrorOr(const char* otherwise) const {
        const char* const error = functions.errorString(reader);
        return error != nullptr ? error : otherwise;
    }

    const ArchiveFunctions& functions;
    archive* reader;
};

bool ArchivesAreRead() {
    return true;
}

std::string_view ArchiveExtensionOf(std::string_view path) {
    const std::string lowered = LowerAscii(path);
    // ".tar.gz" before ".gz" would be, and before ".tar" could match too late.
    for (const std::string_view ending : {".tar.gz", ".tgz", ".zip", ".7z", ".rar", ".tar"}) {
        if (lowered.ends_with(ending)) {
            return path.substr(path.size() - ending.size());
        }
    }
    return {};
}

ArchiveReader::ArchiveReader(const std::string& path, const CodePage& codePage) : path_(path) {
    const ArchiveFunctions& functions = TheArchiveFunctions();
    if (!functions.failure.empty()) {
        throw FileOpenError(FullPathOf(path), functions.failure);
    }
    library_ = std::make_unique<Library>(functions);
    const Utf8ForThisThread utf8;
    archive* reader = library_->reader;
    functions.supportFilterAll(reader);
    functions.supportFormatAll(reader);
    if (codePage.IsDoubleByte()) {
        // Names a zip does not mark as UTF-8 are in the archiver's code page.
        functions.setOptions(reader, "zip:hdrcharset=CP936");
    }
    if (functions.openFilename(reader, path.c_str(), 1 << 16) != ARCHIVE_OK) {
        throw FileOpenError(FullPathOf(path),
                            library_->ErrorOr("Not an archive this program reads"));
    }
}

ArchiveReader::~ArchiveReader() = default;

std::optional<std::string> ArchiveReader::NextFile() {
    const Utf8ForThisThread utf8;
    const ArchiveFunctions& functions = library_->functions;
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = functions.nextHeader(library_->reader, &entry);
        if (result == ARCHIVE_EOF) {
            return std::nullopt;
        }
        if (result < ARCHIVE_WARN) {
            throw FileOpenError(FullPathOf(path_), library_->ErrorOr("A damaged archive"));
        }
        if (functions.entryFiletype(entry) != AE_IFREG) {
            continue;
        }
        const char* name = functions.entryPathnameUtf8(entry);
        if (name == nullptr) {
            name = functions.entryPathname(entry);
        }
        if (name == nullptr) {
            throw UnreadableMemberName(
                FullPathOf(path_),
                "A member's name cannot be read (" +
                    library_->ErrorOr("not in the code page the names were read in") + ")");
        }
        return std::string(name);
    }
}

std::string ArchiveReader::ReadFile() {
    std::string bytes;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        // A member is read a piece at a time, so that a request to stop is seen at once.
        ThrowIfInterrupted();
        const la_ssize_t got =
            library_->functions.readData(library_->reader, buffer.data(), buffer.size());
        if (got < 0) {
            throw FileOpenError(FullPathOf(path_), library_->ErrorOr("A damaged archive"));
        }
        if (got == 0) {
            return bytes;
        }
        if (bytes.size() + static_cast<std::size_t>(got) > kLargestMember) {
            throw FileOpenError(FullPathOf(path_), "A member larger than " +
                                                       std::to_string(kLargestMember >> 20) +
                                                       " MB, more than any preset holds");
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

} // namespace morvane
