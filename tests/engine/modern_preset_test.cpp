#include "engine/conversion.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

Converted ConvertModern(std::string_view source, std::string_view fallbackTitle) {
    return Convert(
        Output::Modern, source,
        {.codePage = CodePage::SingleByte(), .fallbackTitle = fallbackTitle, .wantReport = true});
}

const std::string kModern = MORVANE_TEST_DATA "/modern/";

TEST(ConvertModern, WritesEverySettingAsLightroomWritesIt) {
    const Converted converted =
        ConvertModern(test::ReadFile(kModern + "portrait.lrtemplate"), "portrait");
    EXPECT_EQ(converted.bytes, test::ReadFile(kModern + "portrait.xmp"));
    const ConversionReport& report = converted.report;
    EXPECT_EQ(report.carried,
              (std::vector<std::string>{"CameraProfile", "ConvertToGrayscale", "EnableSplitToning",
                                        "Exposure2012", "GradientBasedCorrections",
                                        "Highlights2012", "PostCropVignetteAmount",
                                        "ProcessVersion", "Shadows2012", "SharpenRadius",
                                        "Temperature", "ToneCurvePV2012", "WhiteBalance"}));
    EXPECT_EQ(report.leftBehind, (std::vector<std::string>{
                                     "EnableDetail (an enabled panel, dropped as Lightroom does)",
                                     "RetouchInfo (an empty list: nothing to write)"}));
    EXPECT_EQ(std::vector<std::string>(report.defaults.end() - 4, report.defaults.end()),
              (std::vector<std::string>{"OverrideLookVignette (added as Lightroom adds it)",
                                        "ToneCurveName2012 (Custom, as Lightroom names a point "
                                        "curve without a name)",
                                        "HasSettings",
                                        "Look (an empty one, as Lightroom writes for a preset "
                                        "without)"}));
}

TEST(ConvertModern, WritesNumbersInCameraRawsNotation) {
    const struct {
        std::string setting;
        std::string expected;
    } cases[] = {
        {"Exposure2012 = 0", "crs:Exposure2012=\"0.00\""},
        {"Exposure2012 = -1.5", "crs:Exposure2012=\"-1.50\""},
        {"Exposure = 1", "crs:Exposure=\"+1.00\""},
        {"SharpenRadius = 0.8", "crs:SharpenRadius=\"+0.8\""},
        {"PerspectiveRotate = 0", "crs:PerspectiveRotate=\"0.0\""},
        {"PerspectiveRotate = -1.5", "crs:PerspectiveRotate=\"-1.5\""},
        {"PerspectiveX = 0", "crs:PerspectiveX=\"0.00\""},
        {"PerspectiveY = 2.5", "crs:PerspectiveY=\"+2.50\""},
        {"Tint = 10", "crs:Tint=\"+10\""},
        {"Tint = -0", "crs:Tint=\"0\""},
        {"Temperature = 6500", "crs:Temperature=\"6500\""},
        {"CropTop = 0.0123", "crs:CropTop=\"0.0123\""},
        {"Contrast2012 = 25.0", "crs:Contrast2012=\"+25\""},
        {"LookTable = \"E1095149FDB39D7A057BAB208837E2E1\"",
         "crs:LookTable=\"E1095149FDB39D7A057BAB208837E2E1\""},
        {"Note = \"tab\\there\\nline\"", "crs:Note=\"tab&#x09;here&#x0A;line\""},
        {"Note = \"\\xC4\\xE3\"", "crs:Note=\"&#xC4;&#xE3;\""},
        // Beyond what the notation holds exactly: as the preset wrote it, never cut.
        {"Exposure = 1e300", "crs:Exposure=\"1e300\""},
        {"Tint = -2.5E+17", "crs:Tint=\"-2.5E+17\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        const std::string text =
            ConvertModern("s = { value = { settings = { " + c.setting + " } } }", "x").bytes;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

TEST(ConvertModern, NamesThePresetAndDerivesAMissingUuidFromItsBytes) {
    const std::string noUuid = "s = { value = { settings = { Tint = 1 } } }";
    const std::string text = ConvertModern(noUuid, "File Stem").bytes;
    EXPECT_NE(text.find("<rdf:li xml:lang=\"x-default\">File Stem</rdf:li>"), std::string::npos);
    const auto at = text.find("crs:UUID=\"");
    ASSERT_NE(at, std::string::npos);
    const std::string uuid = text.substr(at + 10, 32);
    EXPECT_EQ(uuid.find_first_not_of("0123456789ABCDEF"), std::string::npos) << uuid;
    EXPECT_EQ(ConvertModern(noUuid, "other").bytes.find(uuid) != std::string::npos, true);
    EXPECT_EQ(ConvertModern(noUuid + " ", "x").bytes.find(uuid), std::string::npos);
    // A setting of the header's names replaces the header's own value.
    const std::string versioned =
        ConvertModern("s = { value = { settings = { Version = \"10.2\" } } }", "x").bytes;
    EXPECT_NE(versioned.find("crs:Version=\"10.2\""), std::string::npos);
    EXPECT_EQ(versioned.find("crs:Version=\"10.3\""), std::string::npos);
}

TEST(ConvertModern, RefusesWhatIsNoDevelopPresetAndReportsWhatItCannotPlace) {
    for (const std::string& source :
         {std::string("s = { type = \"Print\", value = { settings = {} } }"),
          std::string("s = { value = {} }"), std::string("s = { value = { settings = { a = } } }"),
          std::string("Exposure = 0.35,")}) {
        EXPECT_THROW(ConvertModern(source, "x"), PresetFormatError) << source;
    }
    const Converted converted = ConvertModern(
        "s = { value = { settings = { Look = { Name = \"x\" }, Tint = 1, Tint = 2, [\"a b\"] = 1, "
        "Name = \"n\", Masks = { { X = 1, X = 2 } }, Odd = { { [\"<\"] = 1 } } } } }",
        "x");
    EXPECT_EQ(converted.report.carried, (std::vector<std::string>{"Tint", "Masks"}));
    EXPECT_EQ(converted.report.leftBehind,
              (std::vector<std::string>{"Look (a table of a shape Camera Raw has no form for)",
                                        "Tint (set again later in the table, which wins)",
                                        "a b (not a name a Camera Raw setting can have)",
                                        "Name (the preset's name and group are written apart)",
                                        "Odd (a table of a shape Camera Raw has no form for)"}));
    EXPECT_NE(converted.bytes.find("crs:Tint=\"+2\""), std::string::npos);
    // A field given twice in an item is written once, the later standing, as Lua keeps it.
    EXPECT_NE(converted.bytes.find("crs:X=\"2\""), std::string::npos);
    EXPECT_EQ(converted.bytes.find("crs:X=\"1\""), std::string::npos);
}

// What Lightroom leaves out of the presets it writes: settings whose effect another's amount
// of 0 switches off (wherever that amount stands in the table), zeros that mean nothing, the
// photo's orientation; each named in the report. And what it adds: whether the post-crop
// vignette overrides a look's, and an empty look for a preset without one.
TEST(ConvertModern, LeavesOutWhatLightroomLeavesOut) {
    const struct {
        std::string settings;
        std::vector<std::string> written;
        std::vector<std::string> leftOut;
    } cases[] = {
        {"GrainAmount = 0, GrainFrequency = 24, GrainSize = 20",
         {"crs:GrainAmount=\"0\""},
         {"GrainFrequency", "GrainSize"}},
        {"GrainAmount = 10, GrainFrequency = 24, GrainSize = 20",
         {"crs:GrainAmount=\"10\"", "crs:GrainFrequency=\"24\"", "crs:GrainSize=\"20\""},
         {}},
        {"PostCropVignetteAmount = 0, PostCropVignetteFeather = 52, PostCropVignetteStyle = 1",
         {"crs:PostCropVignetteAmount=\"0\"", "crs:OverrideLookVignette=\"False\""},
         {"PostCropVignetteFeather", "PostCropVignetteStyle"}},
        {"PostCropVignetteAmount = -7, PostCropVignetteFeather = 52",
         {"crs:PostCropVignetteFeather=\"52\"", "crs:OverrideLookVignette=\"True\""},
         {}},
        {"LuminanceNoiseReductionContrast = 0, LuminanceNoiseReductionDetail = 50, "
         "LuminanceSmoothing = 0, VignetteAmount = 0, VignetteMidpoint = 50",
         {"crs:LuminanceSmoothing=\"0\"", "crs:VignetteAmount=\"0\""},
         {"LuminanceNoiseReductionContrast", "LuminanceNoiseReductionDetail", "VignetteMidpoint"}},
        {"ChromaticAberrationB = 0, ChromaticAberrationR = 5, Defringe = 2, orientation = \"AB\", "
         "CropConstrainToWarp = 0",
         {"crs:ChromaticAberrationR=\"+5\""},
         {"ChromaticAberrationB", "CropConstrainToWarp", "Defringe", "orientation"}},
        {"PerspectiveUpright = 0, UprightCenterMode = 0, UprightVersion = 151388160, "
         "ColorNoiseReduction = 0, ColorNoiseReductionDetail = 50",
         {"crs:PerspectiveUpright=\"0\"", "crs:ColorNoiseReduction=\"0\""},
         {"ColorNoiseReductionDetail", "UprightCenterMode", "UprightVersion"}},
        {"PerspectiveUpright = 1, UprightVersion = 151388160, ColorNoiseReduction = 25, "
         "ColorNoiseReductionDetail = 50",
         {"crs:UprightVersion=\"151388160\"", "crs:ColorNoiseReductionDetail=\"50\""},
         {}},
        {"AutoBrightness = false, AutoContrast = true, AutoExposure = false, AutoShadows = false",
         {"crs:AutoContrast=\"True\""},
         {"AutoBrightness", "AutoExposure", "AutoShadows"}},
        {"ConvertToGrayscale = true, DefringeGreenAmount = 0, DefringePurpleHueHi = 70",
         {"crs:ConvertToGrayscale=\"True\""},
         {"DefringeGreenAmount", "DefringePurpleHueHi"}},
        {"ConvertToGrayscale = false, DefringeGreenAmount = 0, DefringePurpleHueHi = 70",
         {"crs:DefringeGreenAmount=\"0\"", "crs:DefringePurpleHueHi=\"70\""},
         {}},
        {"WhiteBalance = \"Auto\", AutoWhiteVersion = 134348800",
         {"crs:WhiteBalance=\"Auto\""},
         {"AutoWhiteVersion"}},
    };
    for (const auto& [settings, written, leftOut] : cases) {
        SCOPED_TRACE(settings);
        const Converted converted =
            ConvertModern("s = { value = { settings = { " + settings + " } } }", "x");
        for (const std::string& attribute : written) {
            EXPECT_NE(converted.bytes.find(attribute), std::string::npos) << attribute;
        }
        std::vector<std::string> reported;
        for (const std::string& note : converted.report.leftBehind) {
            reported.push_back(note.substr(0, note.find(' ')));
            EXPECT_EQ(converted.bytes.find("crs:" + reported.back() + "="), std::string::npos);
        }
        std::sort(reported.begin(), reported.end());
        EXPECT_EQ(reported, leftOut);
    }
}

// The profile, the treatment and the look as Lightroom writes them: a preset that says whether
// the photo is monochrome but names no profile gets Camera Raw's default one; one that names a
// profile but no treatment is a colour one; one with a profile (its own or that one) and no
// look of its own gets an empty look; one without a profile, none of the three.
TEST(ConvertModern, WritesAProfileATreatmentAndAnEmptyLookAsLightroomDoes) {
    const std::string kEmptyLook = "   <crs:Look\n    crs:Name=\"\"/>\n  </rdf:Description>";
    const struct {
        std::string settings;
        const char* profile;
        const char* grayscale;
        bool emptyLook;
    } cases[] = {
        {"Exposure2012 = 1", nullptr, nullptr, false},
        {"CameraProfile = \"Adobe Standard\"", "Adobe Standard", "False", true},
        {"ConvertToGrayscale = false", "Default Profile", "False", true},
        {"ConvertToGrayscale = true", "Default Profile", "True", true},
        {"ConvertToGrayscale = true, CameraProfile = \"Camera Monochrome\"", "Camera Monochrome",
         "True", true},
        {"CameraProfile = \"Adobe Standard\", Look = { Name = \"x\" }", "Adobe Standard", "False",
         false},
    };
    const auto attribute = [](const std::string& bytes, const std::string& name) {
        const std::size_t at = bytes.find("crs:" + name + "=\"");
        return at == std::string::npos
                   ? std::string("(none)")
                   : bytes.substr(at + name.size() + 6,
                                  bytes.find('"', at + name.size() + 6) - at - name.size() - 6);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        const std::string bytes =
            ConvertModern("s = { value = { settings = { " + c.settings + " } } }", "x").bytes;
        EXPECT_EQ(bytes.find(kEmptyLook) != std::string::npos, c.emptyLook);
        EXPECT_EQ(attribute(bytes, "CameraProfile"), c.profile ? c.profile : "(none)");
        EXPECT_EQ(attribute(bytes, "ConvertToGrayscale"), c.grayscale ? c.grayscale : "(none)");
        // Added once, in Lightroom's place: after the treatment, before the profile.
        if (c.profile != nullptr) {
            EXPECT_LT(bytes.find("crs:ConvertToGrayscale="), bytes.find("crs:CameraProfile="));
            EXPECT_EQ(
                bytes.find("crs:ConvertToGrayscale=", bytes.find("crs:ConvertToGrayscale=") + 1),
                std::string::npos);
        }
    }
}

// Settings in Lightroom's order, whatever the preset's: those it knows in the order its presets
// show, after those it does not (in the preset's order); its point curves before its
// corrections, after other lists.
TEST(ConvertModern, WritesSettingsInLightroomsOrder) {
    const Converted converted = ConvertModern(
        "s = { value = { settings = { Contrast2012 = 5, Dehaze = 3, Exposure2012 = 1,"
        " GradientBasedCorrections = { { What = \"Correction\" } }, Label = \"x\","
        " RetouchInfo = { \"a\" }, Temperature = 5000, ToneCurvePV2012 = { 0, 0, 255, 255 },"
        " ToneCurveRed = { 0, 0, 255, 250 },"
        " ToneCurvePV2012Blue = { 0, 0, 255, 255 }, ToneCurvePV2012Red = { 0, 0, 255, 255 },"
        " WhiteBalance = \"Custom\" } } }",
        "x");
    std::vector<std::string> order;
    // From the first setting after the header's last attribute.
    for (std::size_t at = converted.bytes.find("crs:", converted.bytes.find("crs:Version") + 1);
         at != std::string::npos; at = converted.bytes.find("crs:", at + 1)) {
        const std::size_t end = converted.bytes.find_first_of("=> \n/", at);
        std::string name = converted.bytes.substr(at + 4, end - at - 4);
        if (std::find(order.begin(), order.end(), name) == order.end() &&
            (name.front() >= 'A' && name.front() <= 'Z')) {
            order.push_back(name);
        }
    }
    const std::vector<std::string> expected = {"Label",
                                               "WhiteBalance",
                                               "Temperature",
                                               "Exposure2012",
                                               "Contrast2012",
                                               "Dehaze",
                                               "ToneCurveName2012",
                                               "HasSettings",
                                               "Name",
                                               "ShortName",
                                               "SortName",
                                               "Group",
                                               "Description",
                                               "RetouchInfo",
                                               "ToneCurveRed",
                                               "ToneCurvePV2012",
                                               "ToneCurvePV2012Red",
                                               "ToneCurvePV2012Blue",
                                               "GradientBasedCorrections",
                                               "What",
                                               "CorrectionRangeMask",
                                               "Version",
                                               "Type",
                                               "ColorAmount",
                                               "LumMin",
                                               "LumMax",
                                               "LumFeather"};
    EXPECT_EQ(order, expected);
    // The first process versions' channel curves are point curves too.
    EXPECT_NE(converted.bytes.find("<crs:ToneCurveRed>\n    <rdf:Seq>\n     <rdf:li>0, 0</rdf:li>\n"
                                   "     <rdf:li>255, 250</rdf:li>"),
              std::string::npos);
}

// The neighbours whose order Lightroom's own files settle, each given here in the reverse of it:
// the lens corrections before the automatic chromatic aberration and the 2012 tones, the
// grain's size and frequency before the luminance noise detail, dehaze before the treatment,
// automatic tone between the treatment and the profile, the lens profile's identity after its
// setup.
TEST(ConvertModern, KeepsLightroomsOrderAmongNeighbours) {
    const std::vector<std::string> lightroomsOrder = {"GrainAmount",
                                                      "GrainSize",
                                                      "GrainFrequency",
                                                      "LuminanceNoiseReductionDetail",
                                                      "LensProfileEnable",
                                                      "LensManualDistortionAmount",
                                                      "PerspectiveUpright",
                                                      "AutoLateralCA",
                                                      "Exposure2012",
                                                      "Dehaze",
                                                      "ConvertToGrayscale",
                                                      "AutoTone",
                                                      "CameraProfile",
                                                      "LensProfileSetup",
                                                      "LensProfileName",
                                                      "LensProfileFilename",
                                                      "LensProfileDigest",
                                                      "LensProfileDistortionScale",
                                                      "LensProfileChromaticAberrationScale",
                                                      "LensProfileVignettingScale"};
    std::string settings;
    for (auto name = lightroomsOrder.rbegin(); name != lightroomsOrder.rend(); ++name) {
        settings += *name + " = 1, ";
    }
    const std::string bytes =
        ConvertModern("s = { value = { settings = { " + settings + "LuminanceSmoothing = 10 } } }",
                      "x")
            .bytes;
    std::vector<std::string> written;
    for (const std::string& name : lightroomsOrder) {
        written.push_back(bytes.find("crs:" + name + "=") != std::string::npos ? name : "(none)");
    }
    ASSERT_EQ(written, lightroomsOrder);
    std::vector<std::string> ordered = written;
    std::sort(ordered.begin(), ordered.end(), [&](const std::string& a, const std::string& b) {
        return bytes.find("crs:" + a + "=") < bytes.find("crs:" + b + "=");
    });
    EXPECT_EQ(ordered, lightroomsOrder);
}

// Local corrections as Lightroom writes them: its order, numbers kept in single precision with
// six decimals, a mask's whole shape numbers signed, its fields on the list item, the ids it
// does not keep left out (and reported), a range mask that limits nothing added.
TEST(ConvertModern, WritesLocalCorrectionsAsLightroomDoes) {
    const Converted converted = ConvertModern(
        "s = { value = { settings = { CircularGradientBasedCorrections = { {"
        " CorrectionActive = true, CorrectionAmount = 1, CorrectionID = \"C-1\","
        " CorrectionMasks = { { Angle = 0, Feather = 50, Flipped = false, FullY = -0.03081,"
        " MaskID = \"M-1\", Midpoint = 50, Roundness = 0, Version = 2,"
        " What = \"Mask/CircularGradient\" } },"
        " CorrectionReferenceX = 0.5, LocalToningHue = 333.547, What = \"Correction\" } } } } }",
        "x");
    const std::string expected = "   <crs:CircularGradientBasedCorrections>\n"
                                 "    <rdf:Seq>\n"
                                 "     <rdf:li>\n"
                                 "      <rdf:Description\n"
                                 "       crs:What=\"Correction\"\n"
                                 "       crs:CorrectionAmount=\"1.000000\"\n"
                                 "       crs:CorrectionActive=\"true\"\n"
                                 "       crs:LocalToningHue=\"333.546997\">\n"
                                 "      <crs:CorrectionMasks>\n"
                                 "       <rdf:Seq>\n"
                                 "        <rdf:li\n"
                                 "         crs:What=\"Mask/CircularGradient\"\n"
                                 "         crs:FullY=\"-0.030810\"\n"
                                 "         crs:Angle=\"0.000000\"\n"
                                 "         crs:Midpoint=\"+50\"\n"
                                 "         crs:Roundness=\"0\"\n"
                                 "         crs:Feather=\"+50\"\n"
                                 "         crs:Flipped=\"false\"\n"
                                 "         crs:Version=\"+2\"/>\n"
                                 "       </rdf:Seq>\n"
                                 "      </crs:CorrectionMasks>\n"
                                 "      <crs:CorrectionRangeMask\n"
                                 "       crs:Version=\"+2\"\n"
                                 "       crs:Type=\"0\"\n"
                                 "       crs:ColorAmount=\"0.500000\"\n"
                                 "       crs:LumMin=\"0.000000\"\n"
                                 "       crs:LumMax=\"1.000000\"\n"
                                 "       crs:LumFeather=\"0.500000\"/>\n"
                                 "      </rdf:Description>\n"
                                 "     </rdf:li>\n"
                                 "    </rdf:Seq>\n"
                                 "   </crs:CircularGradientBasedCorrections>\n";
    EXPECT_NE(converted.bytes.find(expected), std::string::npos) << converted.bytes;
    EXPECT_EQ(
        converted.report.leftBehind,
        std::vector<std::string>{"CircularGradientBasedCorrections (its CorrectionID, MaskID, "
                                 "CorrectionReferenceX left out: ids Lightroom does not "
                                 "keep)"});
}

// A brush correction as Lightroom writes it: the mask that holds its dabs in a description of
// its own, each dab's place with six decimals, the fields in Lightroom's order, a field given
// twice written once, and the toning luminance current Camera Raw has not left out.
TEST(ConvertModern, WritesBrushCorrectionsAsLightroomDoes) {
    const Converted converted = ConvertModern(
        "s = { value = { settings = { PaintBasedCorrections = { {"
        " CorrectionActive = true, CorrectionAmount = 1, CorrectionMasks = { {"
        " CenterWeight = 0, Dabs = { \"d 0.503 0.484258\", \"d 0.48 0.1994\" }, Flow = 1,"
        " MaskValue = 0.01, Radius = 0.002, What = \"Mask/Paint\" } },"
        " LocalDehaze = -1, LocalToningLuminance = 1, LocalWhites2012 = 0, LocalWhites2012 = 0.5,"
        " LocalBlacks2012 = 1, LocalShadows2012 = 1, What = \"Correction\" } } } } }",
        "x");
    const std::string expected = "     <rdf:li>\n"
                                 "      <rdf:Description\n"
                                 "       crs:What=\"Correction\"\n"
                                 "       crs:CorrectionAmount=\"1.000000\"\n"
                                 "       crs:CorrectionActive=\"true\"\n"
                                 "       crs:LocalShadows2012=\"1.000000\"\n"
                                 "       crs:LocalWhites2012=\"0.500000\"\n"
                                 "       crs:LocalBlacks2012=\"1.000000\"\n"
                                 "       crs:LocalDehaze=\"-1.000000\">\n"
                                 "      <crs:CorrectionMasks>\n"
                                 "       <rdf:Seq>\n"
                                 "        <rdf:li>\n"
                                 "         <rdf:Description\n"
                                 "          crs:What=\"Mask/Paint\"\n"
                                 "          crs:MaskValue=\"0.010000\"\n"
                                 "          crs:Radius=\"0.002000\"\n"
                                 "          crs:Flow=\"1.000000\"\n"
                                 "          crs:CenterWeight=\"0.000000\">\n"
                                 "         <crs:Dabs>\n"
                                 "          <rdf:Seq>\n"
                                 "           <rdf:li>d 0.503000 0.484258</rdf:li>\n"
                                 "           <rdf:li>d 0.480000 0.199400</rdf:li>\n"
                                 "          </rdf:Seq>\n"
                                 "         </crs:Dabs>\n"
                                 "         </rdf:Description>\n"
                                 "        </rdf:li>\n"
                                 "       </rdf:Seq>\n"
                                 "      </crs:CorrectionMasks>\n";
    EXPECT_NE(converted.bytes.find(expected), std::string::npos) << converted.bytes;
    EXPECT_EQ(converted.bytes.find("LocalToningLuminance"), std::string::npos);
}

// A preset whose every setting Lightroom leaves out (a grain's size without its amount, say)
// holds no setting, and says so.
TEST(ConvertModern, APresetWhoseEverySettingIsLeftOutHoldsNone) {
    for (const auto& [settings, holds] : {std::pair{"GrainSize = 25", "False"},
                                          std::pair{"GrainSize = 25, GrainAmount = 10", "True"},
                                          std::pair{"ProcessVersion = \"10.0\"", "True"}}) {
        SCOPED_TRACE(settings);
        const std::string bytes =
            ConvertModern(std::string("s = { value = { settings = { ") + settings + " } } }", "x")
                .bytes;
        EXPECT_NE(bytes.find(std::string("crs:HasSettings=\"") + holds + "\""), std::string::npos);
    }
}

// Whatever XML cannot hold of a title, a group or a setting's text is named in the report.
TEST(ConvertModern, TextsXmlCannotHoldAreReported) {
    const struct {
        std::string preset;
        std::string group;
        std::string note;
    } cases[] = {
        {"s = { title = \"t\\1i\\0tle\", value = { settings = { } } }", "",
         "Name (the title) (the control characters 0x01, 0x00 left out of its text, as XML "
         "cannot hold them)"},
        {"s = { title = \"end\\u{FFFF}\", value = { settings = { } } }", "",
         "Name (the title) (the noncharacter U+FFFF written as references to its bytes, as XML "
         "cannot hold them)"},
        {"s = { value = { settings = { } } }", "Mine\x07",
         "Group (the control character 0x07 left out of its text, as XML cannot hold them)"},
        {"s = { value = { settings = { Label = \"\\u{FFFE}\" } } }", "",
         "Label (the noncharacter U+FFFE written as references to its bytes, as XML cannot hold "
         "them)"},
    };
    for (const auto& [preset, group, note] : cases) {
        const Converted converted = Convert(Output::Modern, preset,
                                            {.codePage = CodePage::SingleByte(),
                                             .fallbackTitle = "x",
                                             .wantReport = true,
                                             .group = group});
        EXPECT_EQ(converted.report.leftBehind, std::vector<std::string>{note}) << preset;
    }
}

// A setting given twice keeps its last value in the file as in the report; control characters
// that XML cannot hold are left out of the file and named in the report.
TEST(ConvertModern, TheFileAndTheReportAgree) {
    const Converted converted = ConvertModern(
        "s = { value = { settings = { ProcessVersion = \"5.7\", ProcessVersion = \"10.0\", "
        "Note = \"bell\\7 and escape\\27\" } }, title = \"first\", title = \"last\" }",
        "x");
    EXPECT_NE(converted.bytes.find("crs:ProcessVersion=\"10.0\""), std::string::npos);
    EXPECT_EQ(converted.bytes.find("5.7"), std::string::npos);
    EXPECT_NE(converted.bytes.find(">last</rdf:li>"), std::string::npos);
    EXPECT_NE(converted.bytes.find("crs:Note=\"bell and escape\""), std::string::npos);
    EXPECT_EQ(converted.report.leftBehind,
              (std::vector<std::string>{
                  "ProcessVersion (set again later in the table, which wins)",
                  "Note (the control characters 0x07, 0x1B left out of its text, as XML cannot "
                  "hold them)"}));
}

// The same file and the same report.
void ExpectTheSame(const Converted& converted, const Converted& expected) {
    EXPECT_EQ(converted.bytes, expected.bytes);
    EXPECT_EQ(converted.report.carried, expected.report.carried);
    EXPECT_EQ(converted.report.defaults, expected.report.defaults);
    EXPECT_EQ(converted.report.leftBehind, expected.report.leftBehind);
}

// Makes every part first, last to first, then finishes them in order: as another thread could
// make them, out of order and ahead of their turn.
class LastFirstExecutor final : public Executor {
public:
    void RunInOrder(std::size_t parts, const std::function<void(std::size_t)>& make,
                    const std::function<void(std::size_t)>& finish) const override {
        for (std::size_t part = parts; part-- > 0;) {
            make(part);
        }
        for (std::size_t part = 0; part < parts; ++part) {
            finish(part);
        }
    }
};

// A large preset (here any preset: the sizes are set to make it one) is read again for the
// writing, its settings table alone, in parts, and its output written in pieces: the file and
// the report are those of the same preset with its table kept, however it is cut into parts
// and in whatever order the parts are made.
TEST(ConvertModern, ALargePresetIsWrittenAsTheSameKeptOne) {
    const std::string table =
        "s = { value = { settings = { Exposure = 9 }, uuid = "
        "\"12345678-9abc-def0-1234-56789abcdef0\","
        "  settings = { Tint = 1, ProcessVersion = \"10.0\", Tint = 2, [\"Tint\"] = 3,"
        "    [\"with\\ttab\"] = 1, 7, Contrast2012 = 15, PostCropVignetteAmount = -12,"
        "    ToneCurvePV2012 = { 0, 0, 255, 255 }, Look = { Name = \"x\" },"
        "    GradientBasedCorrections = { { CorrectionAmount = 1, ZeroX = 0.5 } },"
        "    Note = \"bell\\7\", Version = \"10.2\", ProcessVersion = { 1 }, Tint = 4,"
        "    HasSettings = true, EnableDetail = true, Sharpness = 40, Points = { 1, 2, 3 },"
        "    S1 = 1, S2 = 2, S1 = 3, S3 = 4, S2 = 5 } }, title = \"Large\" }\n";
    const Converted kept = ConvertModern(table, "x");
    EXPECT_NE(kept.bytes.find("crs:Tint=\"+4\""), std::string::npos);
    EXPECT_EQ(kept.bytes.find("Exposure"), std::string::npos);
    EXPECT_EQ(kept.bytes.find("crs:ProcessVersion=\""), std::string::npos);
    EXPECT_NE(kept.bytes.find("crs:Version=\"10.2\""), std::string::npos);
    EXPECT_NE(kept.bytes.find("crs:UUID=\"123456789ABCDEF0123456789ABCDEF0\""), std::string::npos);
    EXPECT_NE(kept.bytes.find("<rdf:li>3</rdf:li>"), std::string::npos);
    EXPECT_NE(kept.bytes.find("crs:S1=\"3\""), std::string::npos);

    const LastFirstExecutor lastFirst;
    for (const std::uint32_t partSettings : {1U, 2U, 5U, 1000U}) {
        for (const Executor* executor :
             {static_cast<const Executor*>(nullptr), static_cast<const Executor*>(&lastFirst)}) {
            SCOPED_TRACE(partSettings);
            const ConversionOptions large{
                .fallbackTitle = "x",
                .wantReport = true,
                .sizes = {.keptPresetBytes = 0, .partSettings = partSettings},
                .executor = executor};
            ExpectTheSame(Convert(Output::Modern, table, large), kept);
            // Handed over in pieces, each one whole text; the pieces make the file.
            std::string written;
            Conversion(Output::Modern, table, large).WriteTo([&](std::string_view piece) {
                written += piece;
            });
            EXPECT_EQ(written, kept.bytes);
            // A fault at the end is found before anything is written.
            EXPECT_THROW(Conversion(Output::Modern, table + "x", large), PresetFormatError);
        }
    }
}

// The program's own sizes: a preset of tens of thousands of settings over the kept size is
// written in pieces, as the same settings kept would be.
TEST(ConvertModern, ALargePresetOfTheProgramsSizesIsWrittenAsTheSameKeptOne) {
    const std::string many = [] {
        std::string text = "s = { value = { settings = {\n";
        for (int i = 0; i < 60000; ++i) {
            if (i == 20000) {
                text += "[\"with\\ttab\"] = 1, 7, ToneCurvePV2012 = { 0, 0, 255, 255 },\n"
                        "EnableDetail = true, Note = \"bell\\7\", PostCropVignetteAmount = -12,\n";
            }
            text.append("S").append(std::to_string(i % 40000));
            text.append("=").append(std::to_string(i)).append(",\n");
        }
        return text + "}, uuid = \"12345678-9abc-def0-1234-56789abcdef0\" } }\n";
    }();
    const std::string padding = "--" + std::string(ModernSizes().keptPresetBytes, '=') + "\n";
    const Converted kept = ConvertModern(many, "many");
    const std::string manyPadded = many + padding;
    const Conversion large(Output::Modern, manyPadded,
                           {.fallbackTitle = "many", .wantReport = true});
    std::string written;
    std::size_t pieces = 0;
    const ConversionReport report = large.WriteTo([&](std::string_view piece) {
        written += piece;
        ++pieces;
    });
    EXPECT_GT(pieces, 10U);
    ExpectTheSame({written, report}, kept);
    EXPECT_EQ(kept.bytes.find("crs:S5=\"5\""), std::string::npos);
    EXPECT_NE(kept.bytes.find("crs:S5=\"40005\""), std::string::npos);
    EXPECT_NE(kept.bytes.find("crs:OverrideLookVignette=\"True\""), std::string::npos);
}

} // namespace
} // namespace morvane
