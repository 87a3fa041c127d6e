/*
 * Checks the text helpers against tables of inputs and expected results. The helpers work on bytes
 * rather than characters; replacing also asks a CodePage which bytes are the second half of a
 * character, so the same text can give different results under two code pages. Positions count
 * from one, which leaves 0 free to mean that nothing was found.
 */
#include "engine/text/text.h"
#include "support/literal_conversion.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

// High bytes such as A1 must be compared as unsigned: as signed chars they are negative, would
// count as below 32 and be trimmed. The row with a NUL passes its length, 7, since the literal
// would otherwise end at the NUL.
TEST(TrimBlanks, RemovesEveryByteUpTo32AndKeepsHighBytes) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"\t  x=1\r", "x=1"}, {"\xA1", "\xA1"}, {std::string("\x01\x1F x \x00\x20", 7), "x"},
        {" \t\r\n", ""},      {"", ""},         {"\x80 a \xFF", "\x80 a \xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrimBlanks(c.input), c.expected) << c.input;
    }
}

// The GBK row fails at once: C8 opens a two-byte sequence, but E1 is no continuation byte. In the
// Latin-1 row E9 announces three bytes and a plain t follows.
TEST(IsUtf8, TellsWellFormedUtf8FromOtherBytes) {
    const struct {
        std::string_view text;
        bool utf8;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"柔和胶片·暖 Café 😀", true},
        {"\xC8\xE1\xBA\xCD", false}, // GBK
        {"\xE9t\xE9", false},        // Latin-1
        {"\xC0\xAF", false},         // an overlong "/"
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xE6\x9F", false},         // cut off at the end
        {"\xEF\xBF\xBF", true},      // U+FFFF is a character, if no good one
    };
    for (const auto& [text, utf8] : cases) {
        EXPECT_EQ(IsUtf8(text), utf8) << text;
    }
}

// 4C is a capital L even where it is the second byte of a two-byte character, and it is lowered to
// 6C all the same. The last row holds the neighbours of both letter ranges, which must stay as
// they are.
TEST(LowerAscii, LowersOnlyAsciiCapitalsAndReachesSecondBytes) {
    EXPECT_EQ(LowerAscii("WhiteBalance"), "whitebalance");
    EXPECT_EQ(LowerAscii("\xA1\xA1"), "\xA1\xA1");
    EXPECT_EQ(LowerAscii("\xEF\x4C"), "\xEF\x6C");
    EXPECT_EQ(LowerAscii("@[`{AZ"), "@[`{az");
}

// In the first row eleven characters precede the equals sign, hence 12. An empty pattern is never
// found, unlike with std::string::find, which would match it at the start.
TEST(FindText, GivesOneBasedPositionOrZero) {
    const struct {
        std::string pattern;
        std::string text;
        std::int64_t expected;
    } cases[] = {
        {"=", "crs:Version=\"6.5\"", 12},
        {"", "anything", 0},
        {"a", "", 0},
        {"", "", 0},
        {"X", "x", 0},
        {"ab", "aab", 2},
        {"long pattern", "long", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindText(c.pattern, c.text), c.expected) << c.pattern << " in " << c.text;
    }
}

// A start below 1 is taken as 1 without shortening the count, so 0 and -7 with a count of 3 both
// give crs. The text has 17 characters: a start of 16 leaves two to copy, however large the count,
// and 18 leaves none.
TEST(CopyText, ClampsPositionAndCount) {
    const std::string text = "crs:Version=\"6.5\"";
    const struct {
        std::int64_t from;
        std::int64_t count;
        std::string expected;
    } cases[] = {
        {5, 7, "Version"}, {5, -5, ""},      {20, 3, ""},   {0, 3, "crs"}, {-7, 3, "crs"},
        {1, 0, ""},        {16, 100, "5\""}, {17, 1, "\""}, {18, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyText(text, c.from, c.count), c.expected) << c.from << "," << c.count;
    }
    EXPECT_EQ(CopyText("", 1, 1), "");
}

// In the first row the result still holds a blank before the equals sign, because text already put
// out is not searched again. For the same reason aaaa becomes aa and not a, and an x replaced by
// xx does not go on growing.
TEST(ReplaceEvery, ScansLeftToRightWithoutRescanning) {
    const CodePage bytes = CodePage::SingleByte();
    const struct {
        std::string text;
        std::string oldPattern;
        std::string newText;
        std::string expected;
    } cases[] = {
        {"a   = b", " =", "=", "a  = b"}, {"a = b = c", " =", "=", "a= b= c"},
        {"aaaa", "aa", "a", "aa"},        {"a\tb\t", "\t", "", "ab"},
        {"abc", "", "x", "abc"},          {"", "a", "b", ""},
        {"xyx", "x", "xx", "xxyxx"},      {"ABC", "b", "", "ABC"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(test::ReplaceEvery(c.text, c.oldPattern, c.newText, bytes), c.expected) << c.text;
    }
}

TEST(ReplaceEvery, PassesOverOccurrencesStartingOnASecondByte) {
    // Code page 936 pairs these bytes as E4 B8 and AD 20, so the blank before the equals sign is
    // the second half of a character and no match may start there. Read as single bytes, the blank
    // stands alone and is replaced.
    const std::string text = "\xE4\xB8\xAD = x";
    EXPECT_EQ(test::ReplaceEvery(text, " =", "=", CodePage::Chinese936()), text);
    EXPECT_EQ(test::ReplaceEvery(text, " =", "=", CodePage::SingleByte()), "\xE4\xB8\xAD= x");
    // After the skipped occurrence the search goes on one byte further.
    EXPECT_EQ(test::ReplaceEvery("\xAD = a = b", " =", "=", CodePage::Chinese936()), "\xAD = a= b");
    // A lead byte at the very end has no second byte.
    EXPECT_EQ(test::ReplaceEvery("a\x81", "\x81", "!", CodePage::Chinese936()), "a!");
}

TEST(CodePage, ReadsCharactersFromTheStart) {
    // Bytes pair up from the left: 81 81, then 81 with the letter a, then a last 81 without a
    // partner, which is not a second byte. The literal is split because a hex escape would take
    // the letter a as another digit.
    const auto second = CodePage::Chinese936().SecondBytes("\x81\x81\x81"
                                                           "a\x81");
    EXPECT_EQ(second, (std::vector<bool>{false, true, false, true, false}));
    EXPECT_EQ(CodePage::SingleByte().SecondBytes("\x81\x81"), (std::vector<bool>{false, false}));
}

} // namespace
} // namespace morvane
