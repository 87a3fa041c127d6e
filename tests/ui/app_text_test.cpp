/*
 * Checks how a program path becomes a window title and when a message gets a closing period, the
 * latter with a single-byte and a two-byte code page.
 */
#include "ui/app_text.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(ApplicationTitle, KeepsTheFirstLetterAndLowersTheRest) {
    EXPECT_EQ(ApplicationTitle(QStringLiteral("/usr/bin/Morvane")), QStringLiteral("Morvane"));
    EXPECT_EQ(ApplicationTitle(QStringLiteral("C:/Tools/MORVANE.EXE")), QStringLiteral("Morvane"));
    // The name is cut at its first dot, not its last, so a name that starts with a dot leaves
    // nothing.
    EXPECT_EQ(ApplicationTitle(QStringLiteral("/x/morvane.v2.exe")), QStringLiteral("morvane"));
    EXPECT_EQ(ApplicationTitle(QStringLiteral("/x/.hidden")), QString());
}

TEST(WithClosingPeriod, AddsAPeriodAfterAnythingAbove0x2E) {
    const CodePage bytes = CodePage::SingleByte();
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
        {"\xE4\xB8\xAD", "\xE4\xB8\xAD."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithClosingPeriod(c.message, bytes), c.expected);
    }
    // A two-byte character counts by its first byte, whatever its second one is.
    EXPECT_EQ(WithClosingPeriod("x\x81)", CodePage::Chinese936()), "x\x81).");
    // The same bytes read singly end in a parenthesis, 0x29, which is below 0x2E and gets no
    // period; as a pair above, 0x81 decides.
    EXPECT_EQ(WithClosingPeriod("x\x81)", bytes), "x\x81)");
}

} // namespace
} // namespace morvane
