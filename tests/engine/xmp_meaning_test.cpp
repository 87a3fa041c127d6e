// Written presets read back through a namespace-aware XML parser: every file is well-formed
// XMP, and every Camera Raw setting holds the value the source meant, which catches an
// escaping mistake by its meaning rather than by its bytes.
#include "engine/conversion.h"
#include "engine/templates/templates.h"
#include "support/temp_folder.h"
#include "support/xmp_reader.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using Settings = std::map<std::string, std::string>;

// Ends in a slash so that fixture names can be appended directly. MORVANE_TEST_DATA has to be a
// string literal for the two to join.
const std::string kGolden = MORVANE_TEST_DATA "/golden/";
const std::vector<std::string> kLinear = {"0, 0", "255, 255"};
const std::vector<std::string> kMedium = {"0, 0",     "32, 22",   "64, 56",
                                          "128, 128", "192, 196", "255, 255"};

// Converts in memory and parses the result, without writing a preset to disk. The code page is
// fixed to single bytes, so the outcome does not depend on the system the tests run on.
test::XmpReading ConvertAndRead(Flavour flavour, const std::string& source) {
    const Output output = flavour == Flavour::Old ? Output::Old : Output::New;
    return test::ReadXmp(
        Convert(output, test::ReadFile(source), {.codePage = CodePage::SingleByte()}).bytes);
}

// The template's defaults, as a parser reads them from a preset converted from nothing.
Settings DefaultsOf(Flavour flavour) {
    // An empty source has no line that could change a setting, so what remains is the template
    // itself. The expected values thus come from the converter too: the tests below check what a
    // source changes, while the default values are pinned in templates_test.cpp.
    const test::TempFolder in;
    return ConvertAndRead(flavour, in.Write("nothing.lrtemplate", "")).settings;
}

// Works on its own copy of the defaults. The check for the key comes before the assignment because
// operator[] would insert a missing key, and a misspelt name in a test table would then not be
// reported as such.
Settings With(Settings settings, const Settings& changes) {
    for (const auto& [key, value] : changes) {
        EXPECT_TRUE(settings.contains(key)) << key << " is no setting of the template";
        settings[key] = value;
    }
    return settings;
}

TEST(WrittenXmp, BindsTheThreeNamespacesOfASettingsPreset) {
    for (const auto flavour : {Flavour::Old, Flavour::New}) {
        const auto reading = ConvertAndRead(flavour, kGolden + "quotes-and-escapes.lrtemplate");
        // at() throws when a prefix is not bound, which GoogleTest reports as a failure of this
        // test.
        EXPECT_EQ(reading.namespaces.at("x"), test::kMetaNamespace);
        EXPECT_EQ(reading.namespaces.at("rdf"), test::kRdfNamespace);
        EXPECT_EQ(reading.namespaces.at("crs"), test::kCameraRawNamespace);
        // The count is the same in both flavours, since the old layout adds only empty lines.
        EXPECT_EQ(reading.settings.size(), 80u);
    }
}

// Values such as b&w <1> and the quoted x in the camera name hold characters that XML reserves
// inside an attribute. The parser returns them as they stand here only if the converter wrote them
// escaped, and escaped once.
TEST(WrittenXmp, EverySettingMeansWhatTheSourceSaid) {
    // The same in both flavours: every key of this fixture lies after both headers.
    const Settings kQuotesAndEscapes = {{"WhiteBalance", "strong contrast"},
                                        {"Tint", "'ab\"c'"},
                                        {"Exposure", "0.35, -- note"},
                                        {"Contrast", ""},
                                        {"Saturation", "a=b"},
                                        {"Sharpness", "xy"},
                                        {"ToneCurveName", "medium contrast"},
                                        {"CameraProfile", "camera \"x\" look"},
                                        {"LensProfileSetup", "b&w <1>"}};
    const struct {
        std::string fixture;
        Flavour flavour;
        // Lists only what differs from the defaults; the comparison covers the other settings too,
        // so a stray change fails. The warm-medium fixture alters ProcessVersion in the old
        // flavour alone: there the line lies below the five header lines, while in the new
        // template it is the last of six and stays as it is.
        Settings changes;
        std::vector<std::string> toneCurve;
    } cases[] = {
        {"empty", Flavour::Old, {}, kLinear},
        {"empty", Flavour::New, {}, kLinear},
        {"quotes-and-escapes", Flavour::New, kQuotesAndEscapes, kMedium},
        {"quotes-and-escapes", Flavour::Old, kQuotesAndEscapes, kMedium},
        {"warm-medium",
         Flavour::New,
         {{"WhiteBalance", "custom"},
          {"Temperature", "6200"},
          {"Exposure", "0.35"},
          {"ShadowTint", "3"},
          {"Clarity", "25"},
          {"ToneCurveName", "medium contrast"},
          {"HasSettings", "true"}},
         kMedium},
        {"warm-medium",
         Flavour::Old,
         {{"Version", "0"},
          {"ProcessVersion", "6.7"},
          {"WhiteBalance", "custom"},
          {"Temperature", "6200"},
          {"Exposure", "0.35"},
          {"ShadowTint", "3"},
          {"Clarity", "25"},
          {"ToneCurveName", "medium contrast"},
          {"HasSettings", "true"}},
         kMedium},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture + (c.flavour == Flavour::Old ? " old" : " new"));
        const auto reading = ConvertAndRead(c.flavour, kGolden + c.fixture + ".lrtemplate");
        EXPECT_EQ(reading.settings, With(DefaultsOf(c.flavour), c.changes));
        EXPECT_EQ(reading.toneCurve, c.toneCurve);
    }
}

// The choice is made for each value and not for the whole file. D6 D0 is not valid UTF-8, so those
// four bytes become the characters U+00D6, U+00D0, U+00CE and U+00C4. E4 B8 AD is valid and stays
// U+4E2D, but E4 B8 without its third byte falls back to U+00E4 and U+00B8.
TEST(WrittenXmp, BytesThatAreNoUtf8KeepTheirLatin1MeaningAndUtf8PassesThrough) {
    const test::TempFolder in;
    const std::string source =
        in.Write("bytes.lrtemplate", "CameraProfile = \"\xD6\xD0\xCE\xC4\",\r\n"
                                     "LensProfileSetup = \"\xE4\xB8\xAD \xF0\x9F\x98\x80\",\r\n"
                                     "WhiteBalance = \"a\xE4\xB8\",\r\n");
    for (const auto flavour : {Flavour::Old, Flavour::New}) {
        const auto reading = ConvertAndRead(flavour, source);
        EXPECT_EQ(reading.settings,
                  With(DefaultsOf(flavour), {{"CameraProfile", "\u00D6\u00D0\u00CE\u00C4"},
                                             {"LensProfileSetup", "\u4E2D \U0001F600"},
                                             {"WhiteBalance", "a\u00E4\u00B8"}}));
    }
}

} // namespace
} // namespace morvane
