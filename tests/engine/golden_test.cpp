// Every "<name>.lrtemplate" in the golden folder converts to "<name>.old.xmp" and
// "<name>.new.xmp" byte for byte.
#include "engine/conversion.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace morvane {
namespace {

std::vector<std::string> GoldenSources() {
    std::vector<std::string> stems;
    for (const auto& entry : std::filesystem::directory_iterator(MORVANE_TEST_DATA "/golden")) {
        if (entry.path().extension() == ".lrtemplate") {
            stems.push_back(entry.path().stem().string());
        }
    }
    std::sort(stems.begin(), stems.end());
    return stems;
}

class GoldenConversion : public testing::TestWithParam<std::string> {};

TEST_P(GoldenConversion, WritesTheExpectedFileForBothFlavours) {
    const std::string folder = MORVANE_TEST_DATA "/golden/";
    const test::TempFolder out;
    for (const auto& [flavour, suffix] :
         {std::pair{Flavour::Old, ".old.xmp"}, std::pair{Flavour::New, ".new.xmp"}}) {
        SCOPED_TRACE(suffix);
        const std::string written = out / (GetParam() + suffix);
        ConvertPreset(flavour, folder + GetParam() + ".lrtemplate", written,
                      CodePage::SingleByte());
        EXPECT_EQ(test::ReadFile(written), test::ReadFile(folder + GetParam() + suffix));
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenConversion, testing::ValuesIn(GoldenSources()),
                         [](const auto& param) {
                             std::string name = param.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace morvane
