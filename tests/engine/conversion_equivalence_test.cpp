// The engine looks each key up in a table built once per preset; the rules search the source
// line by line for every template line. Both must give the same output for any input.
#include "engine/conversion.h"
#include "engine/templates/templates.h"
#include "support/literal_conversion.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace morvane {
namespace {

// The engine's output for the flavour's template.
std::string Converted(Flavour flavour, std::string_view bytes, const CodePage& codePage) {
    const Output output = flavour == Flavour::Old ? Output::Old : Output::New;
    return Convert(output, bytes, {.codePage = codePage}).bytes;
}

// The rules followed literally, as the file's text.
std::string Literal(Flavour flavour, const LineList& source, const CodePage& codePage) {
    return JoinLines(
        test::LiteralConvertLines(TemplateFor(flavour), HeaderCountFor(flavour), source, codePage));
}

// Lines built from the pieces that matter to the lookup: keys in any case, blanks and tabs
// around and inside them, several "=", quotes, commas, curve names and bytes that start
// two-byte characters.
LineList RandomPreset(std::mt19937& random) {
    const std::vector<std::string> pieces = {"Exposure",
                                             "exposure",
                                             "EXPOSURE",
                                             "Tint",
                                             "ShadowTint",
                                             "Version",
                                             "ProcessVersion",
                                             "ToneCurveName",
                                             "HasSettings",
                                             "s:crs",
                                             "xmlns:crs",
                                             "CameraProfile",
                                             "Expo",
                                             "sure",
                                             " ",
                                             "  ",
                                             "\t",
                                             "=",
                                             " =",
                                             "= ",
                                             ",",
                                             "\"",
                                             "medium contrast",
                                             "Strong Contrast",
                                             "0.35",
                                             "\xAD",
                                             "\x81",
                                             "\xE4\xB8\xAD",
                                             "&",
                                             "<",
                                             "\x01",
                                             "2012",
                                             "\r",
                                             "{",
                                             "}"};
    std::uniform_int_distribution<std::size_t> pieceCount(0, 8);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::uniform_int_distribution<int> lineCount(0, 30);
    LineList lines;
    for (int i = lineCount(random); i > 0; --i) {
        std::string line;
        for (std::size_t j = pieceCount(random); j > 0; --j) {
            line += pieces[piece(random)];
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(ConversionEquivalence, MatchesTheLineByLineSearchOnRandomPresets) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 3000; ++round) {
        const LineList source = RandomPreset(random);
        for (const auto flavour : {Flavour::Old, Flavour::New}) {
            for (const auto& codePage : {CodePage::SingleByte(), CodePage::Chinese936()}) {
                // The lines as a file holds them: a piece "\r" ends a line there.
                const std::string bytes = JoinLines(source);
                ASSERT_EQ(Converted(flavour, bytes, codePage),
                          Literal(flavour, SplitLines(bytes), codePage))
                    << "round " << round;
            }
        }
    }
}

TEST(ConversionEquivalence, MatchesTheLineByLineSearchOnTheExamples) {
    for (const auto& entry : std::filesystem::directory_iterator(MORVANE_EXAMPLES)) {
        // Read through the path itself: an example's name need not exist in the code page.
        std::ifstream file(entry.path(), std::ios::binary);
        const LineList source = SplitLines(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
        for (const auto flavour : {Flavour::Old, Flavour::New}) {
            EXPECT_EQ(Converted(flavour, JoinLines(source), CodePage::SingleByte()),
                      Literal(flavour, source, CodePage::SingleByte()))
                << entry.path();
        }
    }
}

} // namespace
} // namespace morvane
