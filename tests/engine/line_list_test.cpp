/*
 * Checks how bytes are cut into lines and how lines are put back together, each with a CR LF after
 * it.
 */
#include "engine/text/line_list.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace std::string_literals;

// "\r\n" is one line end but "\n\r" is two, hence the empty line in the first case. Text before a
// NUL still counts as a line.
TEST(SplitLines, EndsLinesAtCrLfCrLfAndStopsAtNul) {
    const struct {
        std::string bytes;
        LineList expected;
    } cases[] = {
        {"a\r\nb\n\rc", {"a", "b", "", "c"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"last", {"last"}},
        {"a\r\nb\0c\r\nd"s, {"a", "b"}},
        {"\0a"s, {}},
        {"\xEF\xBB\xBFs = {\r\n", {"\xEF\xBB\xBFs = {"}},
        {"x\r\r\n", {"x", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.bytes), c.expected);
    }
}

TEST(JoinLines, EndsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLines({"a", "b", "", "c"}), "a\r\nb\r\n\r\nc\r\n");
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
}

} // namespace
} // namespace morvane
