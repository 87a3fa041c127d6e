/*
 * Pins the two line templates and the closing lines that follow them by comparing exact text,
 * blanks included. Indexes count from zero and take in the empty lines of the old layout, so a
 * line added or dropped in a template shifts the expectations below. One test ties the two layouts
 * to each other, so a setting changed in one template has to change in the other.
 */
#include "engine/templates/templates.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(Templates, HaveTheirLineCountsAndHeaders) {
    const LineList& fresh = TemplateFor(Flavour::New);
    const LineList& old = TemplateFor(Flavour::Old);
    ASSERT_EQ(fresh.size(), 84u);
    ASSERT_EQ(old.size(), 169u);
    // Six header lines make ProcessVersion, at index 5, the last header line of the new template.
    // The old header of five ends with rdf:Description at index 4, so both version settings of the
    // old template lie below it.
    EXPECT_EQ(HeaderCountFor(Flavour::New), 6u);
    EXPECT_EQ(HeaderCountFor(Flavour::Old), 5u);
    EXPECT_EQ(fresh[5], "   crs:ProcessVersion=\"6.7\"");
    EXPECT_EQ(old[4], "  <rdf:Description rdf:about=\"\"");
    EXPECT_EQ(old[8], "   crs:Version=\"6.5\"");
    EXPECT_EQ(old[10], "   crs:ProcessVersion=\"5.7\"");
    EXPECT_EQ(fresh.back(), "   crs:HasSettings=\"True\"> ");
    EXPECT_EQ(old.back(), fresh.back());
}

TEST(Templates, OldLayoutSpreadsTheNewLines) {
    const LineList& fresh = TemplateFor(Flavour::New);
    const LineList& old = TemplateFor(Flavour::Old);
    // The old template is the new one with empty lines between, two after Temperature and
    // Tint, and different version values.
    LineList compact;
    for (const auto& line : old) {
        if (!line.empty()) {
            compact.push_back(line);
        }
    }
    // Has to stop the test on a mismatch, as the loop indexes compact by the size of fresh.
    ASSERT_EQ(compact.size(), fresh.size());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        // The version lines are left out because their values differ: ProcessVersion, index 5, is
        // 6.7 in the new template and 5.7 in the old.
        if (i != 4 && i != 5) {
            EXPECT_EQ(compact[i], fresh[i]) << i;
        }
    }
    EXPECT_EQ(old[14], "   crs:Temperature=\"5500\"");
    EXPECT_TRUE(old[15].empty() && old[16].empty());
    EXPECT_EQ(old[17], "   crs:Tint=\"+10\"");
    EXPECT_TRUE(old[18].empty() && old[19].empty());
    EXPECT_EQ(old[20], "   crs:Exposure=\"0.00\"");
}

TEST(ClosingLines, CarryTheChosenCurve) {
    EXPECT_EQ(ClosingLines(ToneCurve::Linear).size(), 9u);
    const LineList strong = ClosingLines(ToneCurve::StrongContrast);
    ASSERT_EQ(strong.size(), 13u);
    // Index 3 is the second curve point, where the curves part: input 32 gives 16 in the strong
    // curve and 22 in the medium one.
    EXPECT_EQ(strong[3], "     <rdf:li>32, 16</rdf:li>");
    EXPECT_EQ(ClosingLines(ToneCurve::MediumContrast)[3], "     <rdf:li>32, 22</rdf:li>");
    EXPECT_EQ(strong.back(), "</x:xmpmeta>");
}

} // namespace
} // namespace morvane
