/*
 * Converts small presets given as lines and checks the resulting lines, by position or by key.
 * Sources pass through JoinLines, Convert and SplitLines, so each check sees the text as it would
 * stand in a file. Output keeps the template's line order, which is why a template index also
 * finds the converted line and why fixed indices and line counts appear below. Changing a template
 * or a tone curve's closing lines therefore means changing those numbers too. A key that the
 * source does not set shows up as the template's own value.
 */
#include "engine/conversion.h"
#include "engine/templates/templates.h"
#include "engine/text/line_list.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

using namespace std::string_literals;

const CodePage kBytes = CodePage::SingleByte();

// JoinLines ends every line with CR LF and SplitLines takes the ends off again, so index i of the
// result is line i of the output.
LineList ConvertedLines(Output output, const LineList& source, const CodePage& codePage = kBytes) {
    return SplitLines(Convert(output, JoinLines(source), {.codePage = codePage}).bytes);
}

// The output line that the template line for `key` became, in the new flavour.
std::string NewLineFor(const LineList& output, const std::string& key) {
    const LineList& templ = TemplateFor(Flavour::New);
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // The prefix pins both ends of the key: "   crs:" keeps "Tint" from finding the ShadowTint
        // line, and "=" keeps "Exposure" from finding a longer key that begins the same way.
        if (templ[i].starts_with("   crs:" + key + "=")) {
            return output.at(i);
        }
    }
    // The empty line returned after this makes the caller's comparison fail as well, without
    // ending the test.
    ADD_FAILURE() << "no template line for " << key;
    return {};
}

// A key matches in any case, with at most one blank before "=": "Exposure  = 0.35," leaves the
// template's 0.00. The value is lower-cased, loses its tabs, the blanks around "=", one final
// comma and one enclosing pair of quotes. So "0.35,," keeps a comma, "TRUE ," keeps its blank and
// a lone quote stays as &quot;. Among the bytes turned into references, C0 AF is an overlong form,
// ED A0 80 a surrogate and EF BF BF the noncharacter U+FFFF, which XML does not allow.
TEST(Convert, TakesTheValueOfTheFirstLineSettingTheKey) {
    const struct {
        LineList source;
        std::string key;
        std::string expected;
    } cases[] = {
        {{"\t\t\tExposure = 0.35,"}, "Exposure", R"(   crs:Exposure="0.35")"},
        {{"exposure=0.35"}, "Exposure", R"(   crs:Exposure="0.35")"},
        {{"Exposure2012 = 0.5,", "Exposure = 0.35,"}, "Exposure", R"(   crs:Exposure="0.35")"},
        {{"Exposure = 0.35,", "Exposure = 0.70,"}, "Exposure", R"(   crs:Exposure="0.35")"},
        // Keys of one size ending in one letter: setting one leaves the others to be found.
        {{"Vibrance = 20,", "Exposure = 0.35,"}, "Exposure", R"(   crs:Exposure="0.35")"},
        {{"Exposure = 0.35,", "GreenHue = 5,", "Exposure = 0.70,", "Vibrance = 20,"},
         "Vibrance",
         R"(   crs:Vibrance="20")"},
        {{"Exposure  = 0.35,"}, "Exposure", R"(   crs:Exposure="0.00")"},
        {{"Exposure 0.35,"}, "Exposure", R"(   crs:Exposure="0.00")"},
        {{"Exposure = ,"}, "Exposure", R"(   crs:Exposure="")"},
        {{"Exposure ="}, "Exposure", R"(   crs:Exposure="")"},
        {{"Exposure = 0.35,,"}, "Exposure", R"(   crs:Exposure="0.35,")"},
        {{"Exposure = 0.35, -- note"}, "Exposure", R"(   crs:Exposure="0.35, -- note")"},
        {{"Exposure =\t0.3\t5,"}, "Exposure", R"(   crs:Exposure="0.35")"},
        {{"Expo\tsure = 0.35,"}, "Exposure", R"(   crs:Exposure="0.00")"},
        {{"WhiteBalance = \"As Shot\","}, "WhiteBalance", R"(   crs:WhiteBalance="as shot")"},
        {{"ShadowTint = 3,"}, "Tint", R"(   crs:Tint="+10")"},
        {{"ShadowTint = 3,"}, "ShadowTint", R"(   crs:ShadowTint="3")"},
        {{"CameraProfile = \"a = b\","}, "CameraProfile", R"(   crs:CameraProfile="a=b")"},
        {{"x = 1,", "  CONVERTTOGRAYSCALE = TRUE ,"},
         "ConvertToGrayscale",
         R"(   crs:ConvertToGrayscale="true ")"},
        // Values that would not be well-formed XML as they stand are escaped.
        {{"CameraProfile = Camera \"X\" Look,"},
         "CameraProfile",
         R"(   crs:CameraProfile="camera &quot;x&quot; look")"},
        {{"LensProfileSetup = \"B&W <1>\","},
         "LensProfileSetup",
         R"(   crs:LensProfileSetup="b&amp;w &lt;1>")"},
        {{"LensProfileSetup = \"\","}, "LensProfileSetup", R"(   crs:LensProfileSetup="")"},
        {{"LensProfileSetup = \","}, "LensProfileSetup", R"(   crs:LensProfileSetup="&quot;")"},
        {{"LensProfileSetup = a\x02\x1f\x0b"
          "b,"},
         "LensProfileSetup",
         R"(   crs:LensProfileSetup="ab")"},
        {{"LensProfileSetup = \"\xE4\xB8\xAD\","},
         "LensProfileSetup",
         "   crs:LensProfileSetup=\"\xE4\xB8\xAD\""},
        // Bytes that are no UTF-8 character become references to their Latin-1 meaning.
        {{"LensProfileSetup = \"\xD6\xD0\xCE\xC4\","},
         "LensProfileSetup",
         R"(   crs:LensProfileSetup="&#xD6;&#xD0;&#xCE;&#xC4;")"},
        {{"LensProfileSetup = \xC0\xAF\xED\xA0\x80\xEF\xBF\xBF\xF0\x9F\x98\x80\xE4\xB8,"},
         "LensProfileSetup",
         "   crs:LensProfileSetup=\"&#xC0;&#xAF;&#xED;&#xA0;&#x80;&#xEF;&#xBF;&#xBF;"
         "\xF0\x9F\x98\x80&#xE4;&#xB8;\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source.back());
        EXPECT_EQ(NewLineFor(ConvertedLines(Output::New, c.source), c.key), c.expected);
    }
}

// A key other than ToneCurveName can choose the curve: CameraProfile set to Strong Contrast after
// a medium ToneCurveName gives the strong one. Where one value names both curves, strong is taken
// although medium stands later in it. With no curve named the result is linear.
TEST(Convert, ChoosesTheToneCurveFromTheLastValueNamingOne) {
    const std::string linear = "     <rdf:li>255, 255</rdf:li>";
    const std::string medium = "     <rdf:li>32, 22</rdf:li>";
    const std::string strong = "     <rdf:li>32, 16</rdf:li>";
    const struct {
        LineList source;
        std::string pointLine;
        std::size_t lineCount;
    } cases[] = {
        {{}, linear, 93},
        {{"ToneCurveName = \"Linear\","}, linear, 93},
        {{"ToneCurveName = \"Medium Contrast\","}, medium, 97},
        {{"ToneCurveName = \"Strong Contrast\","}, strong, 97},
        {{"ToneCurveName = \"Medium Contrast\",", "CameraProfile = \"Strong Contrast\","},
         strong,
         97},
        {{"WhiteBalance = \"Strong Contrast\",", "ToneCurveName = \"Medium Contrast\","},
         medium,
         97},
        {{"ToneCurveName = \"strong contrast, medium contrast\","}, strong, 97},
        {{"ToneCurveName2012 = \"Strong Contrast\","}, linear, 93},
    };
    for (const auto& c : cases) {
        const LineList output = ConvertedLines(Output::New, c.source);
        // The closing lines start at index 84, so 93 lines mean nine of them for the linear curve
        // and 97 mean thirteen for the others. The assertion also guards the index 87 below, the
        // fourth closing line, where the three curves differ.
        ASSERT_EQ(output.size(), c.lineCount);
        EXPECT_EQ(output[87], c.pointLine);
    }
}

TEST(Convert, NewFlavourReplacesOnlyTheLinesItFinds) {
    const LineList output =
        ConvertedLines(Output::New, {"Exposure = 0.35,", "WhiteBalance = \"As Shot\","});
    const LineList& templ = TemplateFor(Flavour::New);
    ASSERT_EQ(output.size(), 93u);
    for (std::size_t i = 0; i < templ.size(); ++i) {
        // Indices 6 and 9 are where WhiteBalance and Exposure stand in the new template; every
        // other line must come out exactly as the template has it.
        if (i == 6) {
            EXPECT_EQ(output[i], R"(   crs:WhiteBalance="as shot")");
        } else if (i == 9) {
            EXPECT_EQ(output[i], R"(   crs:Exposure="0.35")");
        } else {
            EXPECT_EQ(output[i], templ[i]) << i;
        }
    }
    const LineList closing = ClosingLines(ToneCurve::Linear);
    // This form of std::equal takes its length from the closing lines alone, so the output must
    // reach that far past index 84; the size asserted above leaves nine lines there.
    EXPECT_TRUE(std::equal(closing.begin(), closing.end(), output.begin() + 84));
}

TEST(Convert, OldFlavourLetsTheSourceOverrideTheVersions) {
    const LineList source = {"Exposure = 0.35,", "ToneCurveName = \"Medium Contrast\",",
                             "ProcessVersion = \"6.7\",", "version = 0,"};
    const LineList old = ConvertedLines(Output::Old, source);
    ASSERT_EQ(old.size(), 182u);
    EXPECT_EQ(old[8], R"(   crs:Version="0")");
    EXPECT_EQ(old[10], R"(   crs:ProcessVersion="6.7")");
    EXPECT_EQ(old[20], R"(   crs:Exposure="0.35")");
    EXPECT_EQ(old[162], R"(   crs:ToneCurveName="medium contrast")");

    // The same source gives a different result here: the new flavour keeps its own Version of 7.0
    // and ignores "version = 0,", yet still takes ProcessVersion from the source.
    const LineList fresh = ConvertedLines(Output::New, source);
    EXPECT_EQ(fresh[4], R"(   crs:Version="7.0")");
    EXPECT_EQ(fresh[5], R"(   crs:ProcessVersion="6.7")");
}

TEST(Convert, KeepsTheNamespaceDeclarationAndTheClosingBracket) {
    // "s:crs" is the tail of "xmlns:crs", so both spellings try to replace the namespace
    // declaration, which must stay as the template has it. The HasSettings line also carries the
    // ">" that ends a start tag: replacing its value must keep what follows the closing quote.
    const LineList source = {"s:crs = \"x\",", "xmlns:crs = \"other\",", "HasSettings = true,"};
    const LineList old = ConvertedLines(Output::Old, source);
    EXPECT_EQ(old[6], TemplateFor(Flavour::Old)[6]);
    EXPECT_EQ(old[168], R"(   crs:HasSettings="true"> )");
    EXPECT_EQ(NewLineFor(ConvertedLines(Output::New, source), "HasSettings"),
              R"(   crs:HasSettings="true"> )");
}

TEST(Convert, ReadsBytesByTheGivenCodePage) {
    // With Chinese 936 the space after the character that 0xAD starts belongs to it, so the
    // blank before "=" stays and the key does not match.
    const LineList source = {"Exposure = \xE4\xB8\xAD,", "Saturation\xAD = 5,"};
    EXPECT_EQ(NewLineFor(ConvertedLines(Output::New, source, CodePage::Chinese936()), "Exposure"),
              "   crs:Exposure=\"\xE4\xB8\xAD\"");
    // Byte by byte, \xAD is a character of its own, so the blanks on both sides of the second "="
    // go and "\xAD = 5" becomes "\xAD=5". Read as Chinese 936, \xAD takes the next blank as its
    // second byte and only the blank after "=" goes.
    EXPECT_EQ(
        NewLineFor(ConvertedLines(Output::New, {"Saturation = \xAD = 5,"}, kBytes), "Saturation"),
        "   crs:Saturation=\"&#xAD;=5\"");
    EXPECT_EQ(
        NewLineFor(ConvertedLines(Output::New, {"Saturation = \xAD = 5,"}, CodePage::Chinese936()),
                   "Saturation"),
        "   crs:Saturation=\"&#xAD; =5\"");
}

// None of these inputs may throw or change the number of lines. The byte-order mark stays part of
// the first line, so the key there does not match and Exposure keeps 0.00. In the UTF-16 case the
// NUL after "E" ends the reading. The s suffix matters: without it the string would be cut at its
// first NUL before reaching the converter.
TEST(Convert, ReadsOddSourcesWithoutFailing) {
    const struct {
        std::string name;
        std::string bytes;
        std::string expectedExposure;
    } cases[] = {
        {"carriage returns", "s = {\rExposure = 0.35,\r}\r", R"(   crs:Exposure="0.35")"},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "Exposure = 0.35,\r\nContrast = 5,",
         R"(   crs:Exposure="0.00")"},
        {"UTF-16", "E\0x\0p\0o\0=\0001\0"s, R"(   crs:Exposure="0.00")"},
        {"binary", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR"s, R"(   crs:Exposure="0.00")"},
        {"long line", "Exposure = " + std::string(1 << 20, '7') + ",",
         "   crs:Exposure=\"" + std::string(1 << 20, '7') + "\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The options are given by position here, so this call depends on the order of their
        // fields, unlike the calls that name them.
        const LineList output =
            SplitLines(Convert(Output::New, c.bytes, {kBytes, {}, false}).bytes);
        EXPECT_EQ(output.size(), 93u);
        EXPECT_EQ(NewLineFor(output, "Exposure"), c.expectedExposure);
    }
}

} // namespace
} // namespace morvane
