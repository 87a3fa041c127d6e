// The end of a run of name bytes is found sixteen bytes a step where the processor can, a byte
// at a time elsewhere; both must agree for every byte at every place, the last bytes of the
// text and those above 127 included.
#include "engine/lua/name_run.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

namespace morvane {
namespace {

TEST(NameRun, EndsAtTheFirstByteNoNameHolds) {
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const bool nameByte = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                              (byte >= '0' && byte <= '9') || byte == '_';
        for (std::size_t place = 0; place < 40; ++place) {
            std::string text(40, 'n');
            text[place] = byte;
            const std::size_t expected = nameByte ? text.size() : place;
            EXPECT_EQ(EndOfNameRun(text, 0), expected) << value << " at " << place;
            EXPECT_EQ(EndOfNameRunBytewise(text, 0), expected) << value << " at " << place;
        }
    }
}

TEST(NameRun, BothFormsAgreeOnRandomTexts) {
    std::mt19937 random(11);
    const std::string alphabet = "aZ09_ \t=,{}\"-.\x80\xFF";
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> length(0, 70);
    for (int round = 0; round < 3000; ++round) {
        std::string text(length(random), ' ');
        for (char& at : text) {
            // Mostly name bytes, so that runs cross the sixteen-byte steps.
            at = pick(random) < 8 ? "aZ09_zQx"[pick(random) % 8] : alphabet[pick(random)];
        }
        for (std::size_t from = 0; from <= text.size(); ++from) {
            ASSERT_EQ(EndOfNameRun(text, from), EndOfNameRunBytewise(text, from)) << text;
        }
    }
}

} // namespace
} // namespace morvane
