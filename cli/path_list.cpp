/*
 * Turns the raw bytes of a path list into UTF-8 paths in two steps that must keep their order.
 * ListText settles the encoding first, and PathsInList then cuts the text into lines. Split before
 * decoding, a UTF-16 list would be refused, since each ASCII letter in it carries a zero byte.
 */
#include "cli/path_list.h"

#include "cli/printable_path.h"
#include "engine/text/text.h"
#include "platform/code_page.h"

#include <optional>

namespace morvane::cli {

namespace {

// UTF-16 text (`bigEndian` or little) as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf8FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    const auto unit = [&](std::size_t at) {
        const auto first = static_cast<unsigned char>(bytes[at]);
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    const auto append = [&text](unsigned code) {
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xC0 | code >> 6);
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | code >> 12);
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | code >> 18);
            text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
            text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    };
    // An odd byte at the end, half a unit, is dropped.
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        const unsigned code = static_cast<unsigned>(unit(at));
        // The low half's two bytes must both be there before they are read: a high half that ends
        // the list is unpaired.
        if (code >= 0xD800 && code < 0xDC00 && at + 3 < bytes.size()) {
            const unsigned low = static_cast<unsigned>(unit(at + 2));
            if (low >= 0xDC00 && low < 0xE000) {
                // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2 passes
                // over the low half.
                append(0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00));
                at += 2;
                continue;
            }
        }
        // Just this unit is replaced; the one after it is read on its own in the next round.
        append(code >= 0xD800 && code < 0xE000 ? 0xFFFD : code);
    }
    return text;
}

} // namespace

std::string ListText(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return std::string(bytes.substr(3));
    }
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // The mark's first byte tells the order: FE comes first in a big-endian list.
        return Utf8FromUtf16(bytes.substr(2), bytes.front() == '\xFE');
    }
    if (!IsUtf8(bytes)) {
        // When the code page gives no text, the bytes go on unchanged below.
        if (std::optional<std::string> text = Utf8FromSystemCodePage(bytes)) {
            return std::move(*text);
        }
    }
    return std::string(bytes);
}

std::vector<std::string> PathsInList(std::string_view list, std::string_view listName) {
    std::vector<std::string> paths;
    // Empty lines count too, so the number in an error matches what an editor shows.
    for (std::size_t lineNumber = 1; !list.empty(); ++lineNumber) {
        const std::size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // A last line without LF takes all that is left. There npos + 1 would wrap to 0, nothing
        // would be removed, and the loop would not end.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.find('\0') != std::string_view::npos) {
            throw PathListError("line " + std::to_string(lineNumber) + " of " +
                                std::string(listName) + " holds a NUL byte, which no path has: \"" +
                                PrintableMessage(line) + "\"");
        }
        if (!line.empty()) {
            paths.emplace_back(line);
        }
    }
    return paths;
}

} // namespace morvane::cli
