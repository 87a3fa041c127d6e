/*
 * Checks the title, the closing period and the command line answers on plain std::string values.
 * The first two tests compare whole results, while the last compares only how an answer begins, so
 * the rest of the help text can change freely.
 */
#include "ui/core/app_text.h"
#include "ui/core/command_line.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ApplicationTitle, KeepsTheFirstLetterAndLowersTheRest) {
    EXPECT_EQ(ApplicationTitle("Morvane"), "Morvane");
    EXPECT_EQ(ApplicationTitle("MORVANE.EXE"), "Morvane");
    EXPECT_EQ(ApplicationTitle("morvane.v2.exe"), "morvane");
    EXPECT_EQ(ApplicationTitle(".hidden"), "");
    // Only ASCII letters are lowered, and the first character kept here is a Chinese one, so the A
    // that comes later is lowered too.
    EXPECT_EQ(ApplicationTitle("转换ABC.exe"), "转换abc");
#ifdef _WIN32
    EXPECT_EQ(ApplicationTitle("C:\\Tools\\MORVANE.EXE"), "Morvane");
#else
    EXPECT_EQ(ApplicationTitle("/usr/bin/Morvane"), "Morvane");
#endif
}

// The last character decides: a period is 0x2E itself and gets no second one, a slash is 0x2F and
// does, and a quote or closing parenthesis lies below and is left alone.
TEST(WithClosingPeriod, AddsAPeriodAfterACharacterAbove0x2E) {
    const struct {
        std::string message;
        std::string expected;
    } cases[] = {
        {"List index out of bounds (-1)", "List index out of bounds (-1)"},
        {"Stream write error", "Stream write error."},
        {"Cannot open file \"/a\". No such file or directory",
         "Cannot open file \"/a\". No such file or directory."},
        {"", ""},
        {"ends with a period.", "ends with a period."},
        {"ends with a slash/", "ends with a slash/."},
        {"quoted\"", "quoted\""},
        // A character of several bytes counts by its first one.
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD."},
        {"(\xE4\xB8\xAD)", "(\xE4\xB8\xAD)"},
        // A file name's own bytes that are no UTF-8 text: the last byte's own value.
        {"x\x81)", "x\x81)"},
        {"\xC5\xAF\xC9\xAB", "\xC5\xAF\xC9\xAB."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithClosingPeriod(c.message), c.expected) << c.message;
    }
}

// The window's program answers "--help" and "--version" itself; anything else opens the window.
TEST(CommandLineAnswer, HelpAndVersionAndNothingElse) {
    // A null start means that no answer is expected and the window opens. The options count only
    // when they stand alone, so --help with a second argument gets none.
    const struct {
        std::vector<std::string> arguments;
        const char* starts;
    } cases[] = {
        {{"--version"}, "Morvane 2.0.0\n"},
        {{"-V"}, "Morvane 2.0.0\n"},
        {{"--help"}, "Usage: Morvane [FOLDER | PRESET | ARCHIVE]...\n"},
        {{"-h"}, "Usage: Morvane"},
        {{}, nullptr},
        {{"--help", "x"}, nullptr},
        {{"/photos/presets"}, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<std::string> answer =
            CommandLineAnswer(c.arguments, "Morvane", "2.0.0");
        // Stops the test on a mismatch, so an answer that reaches the comparison below has a start
        // that is not null.
        ASSERT_EQ(answer.has_value(), c.starts != nullptr);
        if (answer) {
            EXPECT_TRUE(answer->starts_with(c.starts)) << *answer;
        }
    }
}

} // namespace
} // namespace morvane
