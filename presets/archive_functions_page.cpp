// The archive library reached in the page's WebAssembly: built into the engine (a static
// library made from Debian's source, scripts/build-web-libraries.sh), so there is nothing to
// open.
#include "presets/archive_functions_linked.h"

namespace morvane {
namespace {

// The formats packs come in that the page's library can read: zip (deflated by zlib), and tar
// (gzipped). 7z and xz need LZMA, which the page leaves out; RAR, CAB, LHA, ISO images and
// the rest would add a third to the module's size for packs nobody makes.
int ReadPackFormats(archive* reader) {
    archive_read_support_format_zip(reader);
    return archive_read_support_format_tar(reader);
}

int ReadPackFilters(archive* reader) {
    return archive_read_support_filter_gzip(reader);
}

} // namespace

const ArchiveFunctions& TheArchiveFunctions() {
    static const ArchiveFunctions functions = [] {
        ArchiveFunctions linked = LinkedArchiveFunctions();
        linked.supportFilterAll = ReadPackFilters;
        linked.supportFormatAll = ReadPackFormats;
        linked.openFilename = archive_read_open_filename;
        return linked;
    }();
    return functions;
}

} // namespace morvane
