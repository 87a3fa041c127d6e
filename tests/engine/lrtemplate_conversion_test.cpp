// Camera Raw presets converted back into Lightroom 4 to 6 presets.
#include "engine/conversion.h"
#include "engine/lua/lua_reader.h"
#include "support/temp_folder.h"
#ifdef MORVANE_HAVE_LUA51
#include "support/lua51_loader.h"
#endif

#include <cstdio>
#include <gtest/gtest.h>
#include <regex>
#include <string>

namespace morvane {
namespace {

const std::string kData = MORVANE_TEST_DATA "/lrtemplate/";

// A preset of Camera Raw's form holding `attributes` and `elements`.
std::string Xmp(std::string_view attributes, std::string_view elements = "") {
    // The attributes land inside the open rdf:Description tag and the elements between its start
    // and end, so either may use the rdf and crs prefixes declared here. Both are inserted as they
    // stand and must already be escaped.
    return std::string(R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/"
   )") + std::string(attributes) +
           ">\n" + std::string(elements) + "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n";
}

// The conversion; every preset it writes must load in Lua 5.1, as Lightroom 4 to 6 load it.
Converted ToLrtemplate(std::string_view xmp) {
    // The fallback title appears in the output when the packet names no preset, and the report is
    // asked for because several tests read its notes.
    Converted converted =
        Convert(Output::Lrtemplate, xmp, {.fallbackTitle = "From its file", .wantReport = true});
#ifdef MORVANE_HAVE_LUA51
    // An EXPECT is needed here, since GoogleTest's ASSERT macros only work in functions that
    // return void.
    EXPECT_EQ(test::Lua51LoadProblem(converted.bytes), "");
#endif
    return converted;
}

// Matching only the start of a note lets a test give the setting's name and as much of the reason
// as matters to it.
bool Has(const std::vector<std::string>& notes, std::string_view start) {
    return std::any_of(notes.begin(), notes.end(),
                       [start](const std::string& note) { return note.starts_with(start); });
}

// The made ids, which come from a hash of the preset, as "ID".
std::string WithoutMadeIds(const std::string& text) {
    // The \b keeps "id" from matching the end of "uuid", so a preset's own uuid stays in the
    // comparison.
    return std::regex_replace(text, std::regex(R"(\b(id|CorrectionID|MaskID) = "[0-9A-F-]{36}")"),
                              "$1 = \"ID\"");
}

TEST(Lrtemplate, WritesThePresetAsLightroomWritesOne) {
    const Converted converted = ToLrtemplate(test::ReadFile(kData + "gradient.xmp"));
    // The whole text is compared, so layout, key order and number forms all count; only the made
    // ids are masked.
    EXPECT_EQ(WithoutMadeIds(converted.bytes), test::ReadFile(kData + "gradient.lrtemplate"));
    // Lua reads it back, with a title and settings.
    const LuaDocument document = ReadLuaPreset(converted.bytes);
    EXPECT_EQ(document.Root().Find("title")->Text(), "Warm & \"soft\"");
    // Made ids are upper-case version 4 UUIDs, one of its own for each.
    const std::regex uuid(
        R"("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")");
    // The pattern requires a 4 at the start of the third group, the version, and 8, 9, A or B at
    // the start of the fourth, the variant. Three matches are expected in this preset.
    EXPECT_EQ(
        std::distance(std::sregex_iterator(converted.bytes.begin(), converted.bytes.end(), uuid),
                      std::sregex_iterator()),
        3);
    // Converting again must give the same bytes, ids included, so an id may depend on the preset
    // but not on chance or the clock.
    EXPECT_EQ(ToLrtemplate(test::ReadFile(kData + "gradient.xmp")).bytes, converted.bytes);
}

// Numbers lose their plus sign and trailing zeros, and "-0" becomes 0, but ProcessVersion and
// LensProfileDigest stay text even when they look like numbers, as does "0x10". A key that is no
// Lua name goes in brackets. The last case puts a digit after the DEL character: Lua reads at most
// three digits in a decimal escape, so "\1272" is DEL followed by "2".
TEST(Lrtemplate, ReadsEachValueBackAsLightroomWritesIt) {
    struct Case {
        const char* attribute;
        const char* line;
    };
    for (const Case& c : std::initializer_list<Case>{
             {R"(crs:Tint="+10")", "\tTint = 10,\n"},
             {R"(crs:Exposure2012="-0.50")", "\tExposure2012 = -0.5,\n"},
             {R"(crs:SharpenRadius="+1.0")", "\tSharpenRadius = 1,\n"},
             {R"(crs:Contrast2012="-0")", "\tContrast2012 = 0,\n"},
             {R"(crs:CropTop="1e-3")", "\tCropTop = 0.001,\n"},
             {R"(crs:CropLeft="0.123456789012")", "\tCropLeft = 0.123456789012,\n"},
             {R"(crs:AutoTone="False")", "\tAutoTone = false,\n"},
             // A preset may set the process version alone: it brings photos to that process.
             {R"(crs:ProcessVersion="10.0")", "\tProcessVersion = \"10.0\",\n"},
             {R"(crs:LensProfileDigest="12345")", "\tLensProfileDigest = \"12345\",\n"},
             {R"(crs:WhiteBalance="As Shot")", "\tWhiteBalance = \"As Shot\",\n"},
             {R"(crs:Grain="0x10")", "\tGrain = \"0x10\",\n"},
             {R"(crs:Weird-Name.x="1")", "\t[\"Weird-Name.x\"] = 1,\n"},
             {R"(crs:LensProfileName="a\b&#10;c&#127;2")",
              "\tLensProfileName = \"a\\\\b\\nc\\1272\",\n"},
         }) {
        const std::string bytes = ToLrtemplate(Xmp(c.attribute)).bytes;
        // Each expected line starts with its tab, so "Tint" cannot be found inside a longer key
        // such as ShadowTint.
        EXPECT_NE(bytes.find(c.line), std::string::npos) << c.attribute << "\n" << bytes;
        EXPECT_NO_THROW(ReadLuaPreset(bytes)) << c.attribute;
    }
}

TEST(Lrtemplate, ReadsEveryFormRdfGivesAValue) {
    // A value written as an element; a list as a Bag; list items that are structures written
    // with rdf:parseType; an rdf:RDF without x:xmpmeta around it.
    const std::string xmp = R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"
    xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/">
 <rdf:Description rdf:about="">
  <crs:Exposure2012>+0.45</crs:Exposure2012>
  <crs:RetouchAreas><rdf:Bag><rdf:li>a 1</rdf:li><rdf:li>b</rdf:li></rdf:Bag></crs:RetouchAreas>
  <crs:PaintBasedCorrections><rdf:Seq><rdf:li rdf:parseType="Resource">
   <crs:What>Correction</crs:What><crs:LocalExposure2012>0.250000</crs:LocalExposure2012>
   <crs:CorrectionMasks><rdf:Seq><rdf:li crs:What="Mask/Paint" crs:Radius="0.1">
    <crs:Dabs><rdf:Seq><rdf:li>d 0.5 0.5</rdf:li></rdf:Seq></crs:Dabs>
   </rdf:li></rdf:Seq></crs:CorrectionMasks>
  </rdf:li></rdf:Seq></crs:PaintBasedCorrections>
 </rdf:Description>
</rdf:RDF>)";
    const std::string bytes = ToLrtemplate(xmp).bytes;
    // The leading tabs are part of the check: they show that a field landed at least that deep, as
    // Radius does inside a mask inside a correction. The title is the fallback, since this packet
    // has no name.
    for (const char* line :
         {"\t\t\tExposure2012 = 0.45,\n", "\t\t\t\t\"a 1\",\n",
          "\t\t\t\t\tLocalExposure2012 = 0.25,\n", "\t\t\t\t\t\t\tRadius = 0.1,\n",
          "\t\t\t\t\t\t\t\t\"d 0.5 0.5\",\n", "\ttitle = \"From its file\",\n"}) {
        EXPECT_NE(bytes.find(line), std::string::npos) << line << bytes;
    }
}

TEST(Lrtemplate, LeavesBehindWhatLightroom4To6CannotHoldAndSaysWhy) {
    const Converted converted = ToLrtemplate(Xmp(
        R"(crs:Texture="+20" crs:SplitToningShadowHue="200" crs:ColorGradeMidtoneHue="30"
        crs:RGBTable="AB" crs:Table_AB="data" crs:Copyright="Me" crs:Description=""
        crs:HDREditMode="1" crs:CurveRefineSaturation="100")",
        R"(<crs:Group><rdf:Alt><rdf:li xml:lang="x-default">Mine</rdf:li></rdf:Alt></crs:Group>
        <crs:Look><rdf:Description crs:Name="Velvia" crs:Amount="1"/></crs:Look>
        <crs:MaskGroupBasedCorrections><rdf:Seq><rdf:li><rdf:Description crs:What="Correction"/>
        </rdf:li></rdf:Seq></crs:MaskGroupBasedCorrections>
        <crs:CircularGradientBasedCorrections><rdf:Seq><rdf:li><rdf:Description
         crs:What="Correction"><crs:CorrectionRangeMask crs:Type="2" crs:LumMin="0.2"/>
        </rdf:Description></rdf:li></rdf:Seq></crs:CircularGradientBasedCorrections>
        <crs:ToneCurvePV2012Red><rdf:Seq/></crs:ToneCurvePV2012Red>
        <crs:ToneCurvePV2012><rdf:Seq><rdf:li>0 0</rdf:li></rdf:Seq></crs:ToneCurvePV2012>)"));
    const auto& behind = converted.report.leftBehind;
    // The bracket after a name ends it, so "ToneCurvePV2012 (" cannot be satisfied by the note for
    // ToneCurvePV2012Red. A field inside a list is reported under the list's name.
    for (const char* name :
         {"Texture (", "ColorGradeMidtoneHue (Color Grading (Camera Raw 13 and later)",
          "RGBTable (", "Table_AB (", "Copyright (", "Group (an .lrtemplate holds no group",
          "Look (a profile's look", "MaskGroupBasedCorrections (",
          "CircularGradientBasedCorrections's CorrectionRangeMask (a range mask",
          "ToneCurvePV2012Red (an empty list", "ToneCurvePV2012 (a point curve",
          "HDREditMode (high dynamic range", "CurveRefineSaturation ("}) {
        EXPECT_TRUE(Has(behind, name)) << name;
    }
    // An empty Description loses nothing by being dropped, so it must not be reported.
    EXPECT_FALSE(Has(behind, "Description"));
    // Split toning, which holds Color Grading's shadows and highlights, is carried.
    EXPECT_NE(converted.bytes.find("SplitToningShadowHue = 200,"), std::string::npos);
    // Reporting a setting is not enough: neither its name nor, for the group, its value "Mine" may
    // reach the output. These are plain substrings, so "Range" covers CorrectionRangeMask and
    // "Refine" covers CurveRefineSaturation.
    for (const char* gone : {"Texture", "ColorGrade", "RGBTable", "Look", "MaskGroup", "Range",
                             "Copyright", "Mine", "HDR", "Refine"}) {
        EXPECT_EQ(converted.bytes.find(gone), std::string::npos) << gone;
    }
}

// Two kinds of refusal are told apart: NotADevelopPreset for well-formed XMP that holds no usable
// settings, and PresetFormatError for input that cannot be read as XMP at all. A profile is
// refused even though it sets Exposure2012.
TEST(Lrtemplate, RefusesWhatIsNoSettingsPresetSayingWhat) {
    struct Case {
        std::string xmp;
        bool notAPreset;
        const char* reason;
    };
    // The hundred elements are never closed, yet the expected reason is the depth: the limit has
    // to be met before the parser reaches the missing end tags.
    const std::string deep = [] {
        std::string nested;
        for (int i = 0; i < 100; ++i) {
            nested += "<a>";
        }
        return nested;
    }();
    for (const Case& c : std::initializer_list<Case>{
             {Xmp(R"(crs:PresetType="Look" crs:Exposure2012="1")"), true, "a profile"},
             {Xmp(R"(crs:Version="17.0" crs:ProcessVersion="15.4" crs:HasSettings="True")",
                  R"(<crs:Look crs:Name="Velvia"/>)"),
              true, "nothing in it that Lightroom 4 to 6 can hold: it sets only Look"},
             {R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF
                  xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description
                  xmlns:dc="http://purl.org/dc/elements/1.1/" dc:format="image/jpeg"/>
                  </rdf:RDF></x:xmpmeta>)",
              true, "no Camera Raw settings"},
             {"s = { }", false, "not well-formed XML"},
             {R"(<!DOCTYPE x [<!ENTITY a "aaaa"><!ENTITY b "&a;&a;&a;">]><x>&b;</x>)", false,
              "document type"},
             {deep, false, "nested deeper"},
             {"<preset/>", false, "no XMP packet"},
         }) {
        try {
            ToLrtemplate(c.xmp);
            // Reached only if nothing was thrown. Each handler also checks notAPreset, so the
            // right words in the wrong exception type still fail.
            ADD_FAILURE() << c.reason;
        } catch (const NotADevelopPreset& error) {
            EXPECT_TRUE(c.notAPreset) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        } catch (const PresetFormatError& error) {
            EXPECT_FALSE(c.notAPreset) << error.what();
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
}

TEST(Lrtemplate, GoingForwardAgainGivesCameraRawTheSameSettings) {
    const std::string xmp = test::ReadFile(kData + "gradient.xmp");
    // The group has to be passed in again, because an .lrtemplate holds none and the first
    // conversion leaves it behind.
    const std::string again =
        Convert(Output::Modern, ToLrtemplate(xmp).bytes, {.group = "Weddings"}).bytes;
    // Signs and fixed decimals that the .lrtemplate drops must come back: "+1.0" is written there
    // as 1 and has to return as "+1.0". The digest keeps its leading zero only because it stays
    // text on the way.
    for (const char* same :
         {"crs:Tint=\"+10\"", "crs:Exposure2012=\"+0.45\"", "crs:SharpenRadius=\"+1.0\"",
          "crs:ProcessVersion=\"6.7\"", "crs:CameraProfileDigest=\"0123456789\"",
          "crs:LocalSaturation=\"0.469260\"", "crs:LocalToningHue=\"196.688004\"",
          "crs:FullY=\"-0.287091\"", "<rdf:li>128, 116</rdf:li>", "crs:ConvertToGrayscale=\"True\"",
          "crs:UUID=\"0123456789ABCDEF0123456789ABCDEF\"", "Warm &amp; &quot;soft&quot;",
          "<rdf:li xml:lang=\"x-default\">Weddings</rdf:li>", "crs:Type=\"0\""}) {
        EXPECT_NE(again.find(same), std::string::npos) << same << "\n" << again;
    }
}

// Nothing is lost without a word: what a preset gives twice is reported (the later kept), a
// packet's second RDF is read as the first, and a UUID that is none is named as such.
TEST(Lrtemplate, WhatIsGivenTwiceOrIsNoUuidIsReported) {
    const std::string twoPackets =
        R"(<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description
  xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/" crs:Exposure2012="0.5"/></rdf:RDF>
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description
  xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/" crs:Contrast2012="20"/></rdf:RDF>
</x:xmpmeta>
)";
    // The flag inDefaults picks the list that must hold the note: defaults for a value the
    // conversion made up itself, leftBehind for one it dropped.
    const struct {
        const char* what;
        std::string xmp;
        const char* settingOrNote;
        bool inDefaults;
    } cases[] = {
        {"a field twice in a correction",
         Xmp("crs:Exposure2012=\"0.5\"",
             "<crs:GradientBasedCorrections><rdf:Seq><rdf:li rdf:parseType=\"Resource\">"
             "<crs:LocalExposure>0.1</crs:LocalExposure><crs:LocalExposure>0.2</crs:LocalExposure>"
             "</rdf:li></rdf:Seq></crs:GradientBasedCorrections>"),
         "GradientBasedCorrections's LocalExposure (given twice in one item: the later is kept)",
         false},
        {"the name twice",
         Xmp("crs:Exposure2012=\"0.5\"", "<crs:Name>A</crs:Name><crs:Name>B</crs:Name>"),
         "Name (given again later in the preset, which wins)", false},
        {"a UUID that is none", Xmp("crs:Exposure2012=\"0.5\" crs:UUID=\"xyz\""),
         "uuid (made from the preset's bytes: its UUID \"xyz\" is not 32 hexadecimal digits)",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Converted converted = ToLrtemplate(c.xmp);
        const auto& notes = c.inDefaults ? converted.report.defaults : converted.report.leftBehind;
        EXPECT_TRUE(Has(notes, c.settingOrNote)) << testing::PrintToString(notes);
    }
    // The later of the two names must become the title, in line with the note checked above.
    // Exposure2012 is there so that the preset has a setting to convert.
    EXPECT_NE(ToLrtemplate(Xmp("", "<crs:Name>A</crs:Name><crs:Name>B</"
                                   "crs:Name><crs:Exposure2012>1</crs:Exposure2012>"))
                  .bytes.find("title = \"B\""),
              std::string::npos);
    // Each RDF holds a different setting, so finding both shows that neither replaced the other.
    const Converted both = ToLrtemplate(twoPackets);
    EXPECT_NE(both.bytes.find("Contrast2012 = 20"), std::string::npos) << both.bytes;
    EXPECT_NE(both.bytes.find("Exposure2012 = 0.5"), std::string::npos) << both.bytes;
}

// Reading a packet takes memory in proportion to its size: elements of other namespaces are
// passed over, and a packet of nothing but tiny Camera Raw elements is refused, not read into
// twenty times its size.
TEST(Lrtemplate, APacketOfTinyElementsIsReadWithinItsMemory) {
    // Both strings hold 400,000 empty elements: about 1.6 million bytes of "<a/>" and 3.2 million
    // of "<crs:a/>". The count is the same, so the differing outcomes come from the namespace.
    std::string others;
    std::string tiny;
    for (int i = 0; i < 400000; ++i) {
        others += "<a/>";
        tiny += "<crs:a/>";
    }
    // The elements without the crs prefix do not count against the limit, and the one real setting
    // still comes through.
    EXPECT_NE(ToLrtemplate(Xmp("crs:Exposure2012=\"0.5\"", others)).bytes.find("Exposure2012"),
              std::string::npos);
    try {
        Convert(Output::Lrtemplate, Xmp("crs:Exposure2012=\"0.5\"", tiny), {});
        ADD_FAILURE() << "converted";
    } catch (const PresetFormatError& error) {
        EXPECT_NE(std::string(error.what()).find("holds more elements than a preset of its size"),
                  std::string::npos)
            << error.what();
    }
}

// Lua 5.1 compiles a preset into one function whose limits a large or deep preset reaches:
// such a preset fails, saying why, where Lua would refuse it, and loads everywhere else.
// Each case stands just below and just above a limit.
TEST(Lrtemplate, WhatLua51CannotLoadFailsAndEverythingElseLoads) {
    // Corrections nested `depth` deep, `width` to a list, the last of each holding the next.
    const auto nested = [](int depth, int width) {
        // Built from the inside out: each round makes a list of `width` corrections and puts the
        // list so far into the last one. Being last matters, because all the items before it are
        // then still waiting when the inner list opens.
        std::string inner = "<rdf:li>1</rdf:li>";
        for (int level = 0; level < depth; ++level) {
            std::string items;
            for (int i = 0; i < width; ++i) {
                items += "<rdf:li rdf:parseType=\"Resource\"><crs:Amount>" + std::to_string(i) +
                         "</crs:Amount>";
                if (i == width - 1) {
                    items += "<crs:CorrectionMasks><rdf:Seq>" + inner +
                             "</rdf:Seq></crs:CorrectionMasks>";
                }
                items += "</rdf:li>";
            }
            inner = items;
        }
        return Xmp("crs:Exposure2012=\"0.5\"", "<crs:GradientBasedCorrections><rdf:Seq>" + inner +
                                                   "</rdf:Seq></crs:GradientBasedCorrections>");
    };
    // A list of `count` texts, `distinct` of them different.
    const auto dabs = [](int count, int distinct) {
        std::string items;
        for (int i = 0; i < count; ++i) {
            // A dab as Camera Raw writes one: its place, six decimals each.
            char dab[32];
            // The remainder gives exactly `distinct` different texts, as six digits hold every
            // value used here. A dab takes 19 characters and its NUL, well within the buffer.
            std::snprintf(dab, sizeof dab, "d 0.%06d 0.500000", i % distinct);
            items += std::string("<rdf:li>") + dab + "</rdf:li>";
        }
        return Xmp("crs:Exposure2012=\"0.5\"",
                   "<crs:Dabs><rdf:Seq>" + items + "</rdf:Seq></crs:Dabs>");
    };
    // Lua 5.1 keeps list items in registers until fifty are waiting, and a function has 250. A
    // level takes its width plus one for the list's table: 5 times 48 is 240 and 7 times 34 is
    // 238, which load, while 5 times 49 and 7 times 35 are both 245, too many with the outer
    // tables. Different texts are constants, numbered in 18 bits: 262,144 of them leave no room
    // for the preset's own names, while 270,000 items sharing 1,000 texts fit.
    const struct {
        const char* what;
        std::string xmp;
        const char* refusal;
    } cases[] = {
        {"nested 5 deep, 47 wide", nested(5, 47), nullptr},
        {"nested 5 deep, 48 wide", nested(5, 48), "nested too deep and too long"},
        {"nested 7 deep, 33 wide", nested(7, 33), nullptr},
        {"nested 7 deep, 34 wide", nested(7, 34), "nested too deep and too long"},
        {"270,000 items, few texts", dabs(270000, 1000), nullptr},
        {"262,100 different texts", dabs(262100, 262100), nullptr},
        {"262,144 different texts", dabs(262144, 262144), "too many different texts and numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A null refusal means the preset must convert and, where Lua 5.1 is built in, load there
        // too; ToLrtemplate checks that itself.
        if (c.refusal == nullptr) {
            ToLrtemplate(c.xmp);
            continue;
        }
        try {
            // A preset over a limit must be refused by the converter, so the failure comes here
            // and not when the written file is loaded.
            Convert(Output::Lrtemplate, c.xmp, {.fallbackTitle = "t"});
            ADD_FAILURE() << "converted";
        } catch (const PresetFormatError& error) {
            EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
        }
    }
}

} // namespace
} // namespace morvane
