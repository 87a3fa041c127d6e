// The sixteen-byte classifier has a vector form and a byte-at-a-time form; both must agree
// on every byte, the ones above 127 included.
#include "engine/templates/byte_classes.h"

#include <array>
#include <gtest/gtest.h>
#include <random>

namespace morvane {
namespace {

void ExpectSameClasses(const ByteClasses& actual, const ByteClasses& expected) {
    EXPECT_EQ(actual.lineEnds, expected.lineEnds);
    EXPECT_EQ(actual.equals, expected.equals);
    EXPECT_EQ(actual.blanks, expected.blanks);
    EXPECT_EQ(actual.above32, expected.above32);
}

TEST(ByteClasses, MarkEachClassOfASettingLine) {
    // Bit i of each mask stands for byte i, so the first byte is the lowest, rightmost bit: "=" at
    // 5 and 11 gives 0b0000'1000'0010'0000. NUL counts as a line end beside "\r" and "\n". Bytes
    // compare as unsigned in above32, so \x81 and \xFF are in it and \x01 is not.
    const char line[16] = {'\t', ' ',  'K',  '\x81', ' ',    '=',    '\x20', '!',
                           '\0', '\r', '\n', '=',    '\x7F', '\xFF', '\x01', '\t'};
    const ByteClasses classes = ClassifySixteen(line);
    EXPECT_EQ(classes.lineEnds, 0b0000'0111'0000'0000u);
    EXPECT_EQ(classes.equals, 0b0000'1000'0010'0000u);
    EXPECT_EQ(classes.blanks, 0b1000'0000'0101'0011u);
    EXPECT_EQ(classes.above32, 0b0011'1000'1010'1100u);
    ExpectSameClasses(ClassifySixteenBytewise(line), classes);
}

TEST(ByteClasses, VectorAndBytewiseFormsAgreeOnEveryByte) {
    std::array<char, 16> block{};
    for (int value = 0; value < 256; ++value) {
        block.fill(static_cast<char>(value));
        ExpectSameClasses(ClassifySixteen(block.data()), ClassifySixteenBytewise(block.data()));
    }
    // A block of one repeated byte cannot show a bit set at the wrong position, so mixed blocks
    // follow. The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 2000; ++round) {
        for (char& at : block) {
            at = static_cast<char>(byte(random));
        }
        ExpectSameClasses(ClassifySixteen(block.data()), ClassifySixteenBytewise(block.data()));
    }
}

} // namespace
} // namespace morvane
