#pragma once

#include <bitset>
#include <string_view>
#include <vector>

namespace morvane {

// Which bytes start a two-byte character. Text stays bytes; this only tells the primitives
// where a character's second byte stands, so that they never cut a character in two.
class CodePage {
public:
    explicit CodePage(std::bitset<256> leadBytes) : leadBytes_(leadBytes) {}

    // Every byte is a character of its own (UTF-8 and single-byte code pages behave so
    // for every byte rule used here).
    static CodePage SingleByte() { return CodePage({}); }
    // Simplified Chinese (GBK): 0x81-0xFE start a character, whatever byte follows ends it.
    static CodePage Chinese936();

    bool IsLeadByte(unsigned char byte) const { return leadBytes_.test(byte); }
    bool operator==(const CodePage&) const = default;
    bool IsDoubleByte() const { return leadBytes_.any(); }

    // For each byte of `text`, read as characters from its start: is it a second byte?
    std::vector<bool> SecondBytes(std::string_view text) const;

private:
    std::bitset<256> leadBytes_;
};

} // namespace morvane
