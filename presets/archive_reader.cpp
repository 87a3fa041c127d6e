#include "presets/archive_reader.h"

#include "engine/text/text.h"
#include "platform/file_errors.h"
#include "platform/files.h"

#include <archive.h>
#include <archive_entry.h>
#include <array>
#include <clocale>
#include <locale.h>

namespace morvane {
namespace {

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
    archive* reader = archive_read_new();
    ~Library() { archive_read_free(reader); }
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

ArchiveReader::ArchiveReader(const std::string& path, const CodePage& codePage)
    : path_(path), library_(std::make_unique<Library>()) {
    const Utf8ForThisThread utf8;
    archive* reader = library_->reader;
    archive_read_support_filter_all(reader);
    archive_read_support_format_all(reader);
    if (codePage.IsDoubleByte()) {
        // Names a zip does not mark as UTF-8 are in the archiver's code page.
        archive_read_set_options(reader, "zip:hdrcharset=CP936");
    }
    if (archive_read_open_filename(reader, path.c_str(), 1 << 16) != ARCHIVE_OK) {
        throw FileOpenError(FullPathOf(path), archive_error_string(reader) != nullptr
                                                  ? archive_error_string(reader)
                                                  : "Not an archive this program reads");
    }
}

ArchiveReader::~ArchiveReader() = default;

std::optional<std::string> ArchiveReader::NextFile() {
    const Utf8ForThisThread utf8;
    archive* reader = library_->reader;
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = archive_read_next_header(reader, &entry);
        if (result == ARCHIVE_EOF) {
            return std::nullopt;
        }
        if (result < ARCHIVE_WARN) {
            throw FileOpenError(FullPathOf(path_), archive_error_string(reader) != nullptr
                                                       ? archive_error_string(reader)
                                                       : "A damaged archive");
        }
        if (archive_entry_filetype(entry) != AE_IFREG) {
            continue;
        }
        const char* name = archive_entry_pathname_utf8(entry);
        if (name == nullptr) {
            name = archive_entry_pathname(entry);
        }
        return std::string(name != nullptr ? name : "");
    }
}

std::string ArchiveReader::ReadFile() {
    archive* reader = library_->reader;
    std::string bytes;
    std::array<char, 1 << 16> buffer{};
    for (;;) {
        const la_ssize_t got = archive_read_data(reader, buffer.data(), buffer.size());
        if (got < 0) {
            throw FileOpenError(FullPathOf(path_), archive_error_string(reader) != nullptr
                                                       ? archive_error_string(reader)
                                                       : "A damaged archive");
        }
        if (got == 0) {
            return bytes;
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

} // namespace morvane
