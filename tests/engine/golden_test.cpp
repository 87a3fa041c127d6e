// Every "<name>.lrtemplate" in the golden folder converts to "<name>.old.xmp" and
// "<name>.new.xmp" byte for byte.
#include "engine/conversion.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace morvane {
namespace {

// GoogleTest calls this while it registers the tests, before any of them runs. A new golden case
// needs no code, only its source and the two expected files.
std::vector<std::string> GoldenSources() {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(MORVANE_TEST_DATA "/golden")) {
        if (entry.path().extension() == ".lrtemplate") {
            stems.push_back(entry.path().stem().string());
        }
    }
    // Directory order is unspecified; sorting keeps the order of the tests the same everywhere.
    std::sort(stems.begin(), stems.end());
    return stems;
}

class GoldenConversion : public testing::TestWithParam<std::string> {};

TEST_P(GoldenConversion, WritesTheExpectedFileForBothFlavours) {
    const std::string folder = MORVANE_TEST_DATA "/golden/";
    const std::string source = test::ReadFile(folder + GetParam() + ".lrtemplate");
    // Both pairs deduce to the same type, with the suffix as a const char*, which the braced list
    // needs.
    for (const auto& [output, suffix] :
         {std::pair{Output::Old, ".old.xmp"}, std::pair{Output::New, ".new.xmp"}}) {
        SCOPED_TRACE(suffix);
        EXPECT_EQ(Convert(output, source, {.codePage = CodePage::SingleByte()}).bytes,
                  test::ReadFile(folder + GetParam() + suffix));
    }
}

// GoogleTest names may not hold "-", hence the replacement. Two stems that differ only in "-" and
// "_" would get the same name, which it does not accept.
INSTANTIATE_TEST_SUITE_P(Golden, GoldenConversion, testing::ValuesIn(GoldenSources()),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace morvane
