/*
 * Walks an archive one member at a time through the archive library's function table and hands out
 * names and bytes without unpacking to disk. The constructor sets the library up and opens the
 * archive, and for a .zip also lists the names the zip stores. NextFile then moves to the next
 * regular file and settles its name, and ReadFile drains the data of the member reached, so it
 * belongs between one NextFile and the next. The position lives in the library's reader, with
 * storedNamesRead_ kept in step with it.
 */
#include "presets/archive_reader.h"

#include "engine/text/text.h"
#include "platform/code_page.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "presets/archive_functions.h"
#include "presets/zip_stored_names.h"

#include <array>
#include <utility>

namespace morvane {

// Owns the reader from readNew to readFree, hence no copies: two owners would free it twice. The
// function table is only referred to and must outlive this.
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

std::string_view ArchiveExtensionOf(std::string_view path) {
    // Matched in lower case but cut from `path` itself, so "Pack.TAR.GZ" gives ".TAR.GZ".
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
    : path_(path), namesInChinese936_(codePage.IsDoubleByte()) {
    const ArchiveFunctions& functions = TheArchiveFunctions();
    // Asked before Library is made, since its constructor already calls through the table.
    if (!functions.failure.empty()) {
        throw FileOpenError(FullPathOf(path), functions.failure);
    }
    // Held by the member from here on, so a throw further down still frees the reader.
    library_ = std::make_unique<Library>(functions);
    const MemberNamesInUtf8 utf8;
    archive* reader = library_->reader;
    functions.supportFilterAll(reader);
    functions.supportFormatAll(reader);
    if (codePage.IsDoubleByte()) {
        // Names a zip does not mark as UTF-8 are in the archiver's code page.
        functions.setOptions(reader, "zip:hdrcharset=CP936");
    }
    if (OpenArchivePath(functions, reader, path) != ARCHIVE_OK) {
        throw FileOpenError(FullPathOf(path),
                            library_->ErrorOr("Not an archive this program reads"));
    }
    if (LowerAscii(ArchiveExtensionOf(path)) == ".zip") {
        storedNames_ = StoredZipNames(path);
    }
}

ArchiveReader::~ArchiveReader() = default;

std::optional<StoredZipName> ArchiveReader::NextStoredName() {
    // The list may be shorter than the archive, or empty when it is no .zip: past its end there is
    // simply no stored name.
    if (storedNamesRead_ >= storedNames_.size()) {
        return std::nullopt;
    }
    return storedNames_[storedNamesRead_++];
}

std::optional<std::string> ArchiveReader::NextFile() {
    const MemberNamesInUtf8 utf8;
    const ArchiveFunctions& functions = library_->functions;
    for (;;) {
        archive_entry* entry = nullptr;
        const int result = functions.nextHeader(library_->reader, &entry);
        if (result == ARCHIVE_EOF) {
            return std::nullopt;
        }
        // Results from ARCHIVE_WARN upwards still come with a usable entry; those below it end the
        // walk.
        if (result < ARCHIVE_WARN) {
            throw FileOpenError(FullPathOf(path_), library_->ErrorOr("A damaged archive"));
        }
        // Taken for every header, before folders are passed over. Taken after that test, the first
        // folder would shift each later name by one member.
        const std::optional<StoredZipName> stored = NextStoredName();
        if (functions.entryFiletype(entry) != AE_IFREG) {
            continue;
        }
        std::optional<std::string> name = MemberName(functions, entry);
        if (name && stored &&
            (functions.format(library_->reader) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_ZIP) {
            // The name as the zip stores it, when it is plainly this member's.
            const auto size = functions.entrySize(entry);
            // The two lists agree by position alone, so size and name must both confirm the
            // pairing. A negative size is ruled out before the cast would make it a huge number.
            if (size >= 0 && static_cast<std::uint64_t>(size) == stored->size &&
                SameMemberName(stored->utf8, *name)) {
                name = stored->utf8;
            }
        }
        // A library built without code pages (the page's) hands over the bytes the archive
        // stores: names in code page 936 are read here instead.
        if (name && namesInChinese936_ && !IsUtf8(*name)) {
            if (std::optional<std::string> read = Utf8FromChinese936(*name)) {
                name = std::move(read);
            }
        }
        if (!name) {
            throw UnreadableMemberName(
                FullPathOf(path_),
                "A member's name cannot be read (" +
                    library_->ErrorOr("not in the code page the names were read in") + ")");
        }
        return name;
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
        // Stricter than NextFile: a warning is negative too, and fails the member.
        if (got < 0) {
            throw FileOpenError(FullPathOf(path_), library_->ErrorOr("A damaged archive"));
        }
        if (got == 0) {
            return bytes;
        }
        // Tested before the piece is added, so `bytes` never grows past the limit; a member of
        // exactly 256 MB still passes.
        if (bytes.size() + static_cast<std::size_t>(got) > kLargestMember) {
            throw FileOpenError(FullPathOf(path_), "A member larger than " +
                                                       std::to_string(kLargestMember >> 20) +
                                                       " MB, more than any preset holds");
        }
        bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

} // namespace morvane
