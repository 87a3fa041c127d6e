/*
 * Compares content delivered in pieces with bytes in memory, carrying the position and the verdict
 * from one piece to the next.
 */
#include "platform/content_comparison.h"

namespace morvane {

bool ContentMakes(const FileContent& content, std::string_view bytes) {
    std::size_t at = 0;
    bool same = true;
    content([&](std::string_view piece) {
        // The size check comes first so that `at` never passes the end and the subtraction cannot
        // wrap. After a mismatch `at` stays put and later pieces are ignored.
        same = same && piece.size() <= bytes.size() - at && bytes.substr(at, piece.size()) == piece;
        at += same ? piece.size() : 0;
    });
    // Content that stops early matches in every piece, so the length reached must be checked too.
    return same && at == bytes.size();
}

} // namespace morvane
