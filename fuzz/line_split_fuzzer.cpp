// Holds the line splitting against a reference that walks the bytes as a small state machine,
// and checks that writing lines back and splitting them again gives the same lines.
#include "engine/text/line_list.h"
#include "fuzz/fuzz_input.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

morvane::LineList ReferenceSplit(std::string_view bytes) {
    morvane::LineList lines;
    std::string current;
    bool inLine = false;
    bool afterCr = false;
    for (const char byte : bytes) {
        if (byte == '\0') {
            break;
        }
        if (byte == '\n' && afterCr) {
            afterCr = false;
            continue;
        }
        afterCr = byte == '\r';
        if (byte == '\r' || byte == '\n') {
            lines.push_back(current);
            current.clear();
            inLine = false;
        } else {
            current.push_back(byte);
            inLine = true;
        }
    }
    if (inLine) {
        lines.push_back(current);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const morvane::LineList lines = morvane::SplitLines(bytes);
    morvane::fuzz::Require(lines == ReferenceSplit(bytes));
    for (const auto& line : lines) {
        morvane::fuzz::Require(line.find_first_of(std::string_view("\r\n\0", 3)) ==
                               std::string::npos);
    }
    // Lines without line ends survive a write and a read unchanged.
    morvane::fuzz::Require(morvane::SplitLines(morvane::JoinLines(lines)) == lines);
    return 0;
}
