// Holds each text and path primitive against a reference written another way: plain index
// loops, a forward scan where the engine scans backwards, and the two-byte rule worked out
// while scanning instead of beforehand. Both code-page models and both path styles run.
#include "engine/text/path.h"
#include "engine/text/text.h"
#include "fuzz/fuzz_input.h"
#include "support/literal_conversion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using morvane::CodePage;
using morvane::PathStyle;

// Bytes 0 to 32 count as blanks, control characters included. The cast matters where char is
// signed: bytes from 128 up would compare as negative and be trimmed.
std::string ReferenceTrim(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32) {
        ++first;
    }
    // For a text of blanks alone, `first` has already reached `last`, so this loop does not run
    // and the result is empty.
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32) {
        --last;
    }
    return std::string(text.substr(first, last - first));
}

// Works byte by byte with no code page, so the second byte of a two-byte character is lowered too
// when it lies between A and Z.
std::string ReferenceLower(std::string_view text) {
    std::string lowered;
    for (const char byte : text) {
        lowered.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte);
    }
    return lowered;
}

// Positions count from 1, so that 0 can mean not found: "b" in "abc" gives 2. An empty pattern
// also gives 0.
std::int64_t ReferenceFind(std::string_view pattern, std::string_view text) {
    if (pattern.empty()) {
        return 0;
    }
    // Adding on the left keeps a pattern longer than the text from starting a round; an unsigned
    // subtraction would wrap.
    for (std::size_t start = 0; start + pattern.size() <= text.size(); ++start) {
        std::size_t matched = 0;
        while (matched < pattern.size() && text[start + matched] == pattern[matched]) {
            ++matched;
        }
        if (matched == pattern.size()) {
            return static_cast<std::int64_t>(start) + 1;
        }
    }
    return 0;
}

// A start below 1 is raised to 1 without shortening the count: from -3, count 2 on "abc" gives
// "ab". A count of zero or less gives an empty text.
std::string ReferenceCopy(std::string_view text, std::int64_t from, std::int64_t count) {
    std::string copied;
    const std::int64_t start = from < 1 ? 1 : from;
    for (std::int64_t position = start;
         count > 0 && position <= static_cast<std::int64_t>(text.size()); ++position, --count) {
        copied.push_back(text[static_cast<std::size_t>(position - 1)]);
    }
    return copied;
}

// Replaces from left to right without searching the inserted text again: "aa" to "b" in "aaa"
// gives "ba". A match may not start on the second byte of a character.
std::string ReferenceReplace(std::string_view text, std::string_view oldPattern,
                             std::string_view newText, const CodePage& codePage) {
    if (oldPattern.empty()) {
        return std::string(text);
    }
    // `reader` walks the original text character by character and stays at or ahead of the
    // search; a position it has jumped over is the second byte of a character.
    std::size_t reader = 0;
    // The reader never goes back, so positions must be asked for in rising order. With a lead byte
    // at 0, asking for 1 moves the reader to 2, past the position. A lead byte that ends the text
    // counts as one byte.
    const auto isSecondByte = [&](std::size_t at) {
        while (reader < at) {
            const bool lead = codePage.IsLeadByte(static_cast<unsigned char>(text[reader]));
            reader += lead && reader + 1 < text.size() ? 2 : 1;
        }
        return reader > at;
    };
    std::string result;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!isSecondByte(i) && text.substr(i, oldPattern.size()) == oldPattern) {
            result.append(newText);
            // The skip may end inside a two-byte character; the reader then catches up over the
            // original bytes, and the leftover second byte is copied unmatched.
            i += oldPattern.size();
        } else {
            result.push_back(text[i]);
            ++i;
        }
    }
    return result;
}

// Forward scan for the last delimiter that starts a character.
std::size_t ReferenceLastOf(std::string_view path, std::string_view delimiters,
                            const CodePage& codePage) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (delimiters.find(path[i]) != std::string_view::npos) {
            last = i;
        }
        // Jumps the second byte, which may equal a delimiter: with a lead byte at 0 and
        // backslashes at 1 and 2, the result is 2.
        if (codePage.IsLeadByte(static_cast<unsigned char>(path[i]))) {
            ++i;
        }
    }
    return last;
}

void CheckPaths(std::string_view path, std::string_view newExt, PathStyle style,
                const CodePage& codePage) {
    const bool windows = style == PathStyle::Windows;
    const std::size_t folderEnd = ReferenceLastOf(path, windows ? "\\:" : "/", codePage);
    // Searching for the dot together with the folder delimiters keeps a dot in a folder's name
    // from counting: in "a.b/c" the last hit is the slash, so there is no extension.
    const std::size_t extEnd = ReferenceLastOf(path, windows ? ".\\:" : "./", codePage);
    const bool hasExt = extEnd != std::string_view::npos && path[extEnd] == '.';

    const std::string name(folderEnd == std::string_view::npos ? path : path.substr(folderEnd + 1));
    const std::string ext(hasExt ? path.substr(extEnd) : std::string_view());
    // The extension includes its dot, and the new one is joined as given: "a.txt" with "b" becomes
    // "ab".
    const std::string changed =
        std::string(hasExt ? path.substr(0, extEnd) : path) + std::string(newExt);
    morvane::fuzz::Require(morvane::FileNameOf(path, style, codePage) == name);
    morvane::fuzz::Require(morvane::ExtOf(path, style, codePage) == ext);
    morvane::fuzz::Require(morvane::ChangeExt(path, newExt, style, codePage) == changed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morvane::fuzz::FuzzInput input(data, size);
    const std::string_view pattern = input.ShortText();
    const std::string_view replacement = input.ShortText();
    // Going through a signed byte gives -128 to 127, so zero and negative arguments are tried as
    // well; byte 255 becomes -1.
    const auto from = static_cast<std::int64_t>(static_cast<std::int8_t>(input.Byte()));
    const auto count = static_cast<std::int64_t>(static_cast<std::int8_t>(input.Byte()));
    const std::string_view text = input.Rest();

    morvane::fuzz::Require(morvane::TrimBlanks(text) == ReferenceTrim(text));
    morvane::fuzz::Require(morvane::LowerAscii(text) == ReferenceLower(text));
    morvane::fuzz::Require(morvane::FindText(pattern, text) == ReferenceFind(pattern, text));
    morvane::fuzz::Require(morvane::CopyText(text, from, count) ==
                           ReferenceCopy(text, from, count));
    // Only replacing and the path functions depend on the code page. The same text serves as the
    // path, and the replacement as the new extension.
    for (const auto& codePage : {CodePage::SingleByte(), CodePage::Chinese936()}) {
        morvane::fuzz::Require(morvane::test::ReplaceEvery(text, pattern, replacement, codePage) ==
                               ReferenceReplace(text, pattern, replacement, codePage));
        for (const auto style : {PathStyle::Windows, PathStyle::Posix}) {
            CheckPaths(text, replacement, style, codePage);
        }
    }
    return 0;
}
