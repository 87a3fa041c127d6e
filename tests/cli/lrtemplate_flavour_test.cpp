// convert --flavour lrtemplate: Camera Raw presets back into Lightroom 4 to 6 presets.
#include "cli/cli_runner.h"
#include "support/lua51_loader.h"
#include "support/temp_folder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace morvane::cli {
namespace {

// These tests run the convert command on temporary folders and check three things: the exit
// status, the file names left in the output folder, and the messages or JSON lines it prints. The
// one full preset, gradient.xmp, is copied from the test data under a new name, while short inline
// strings stand for the profile, the damaged file and the Lightroom presets. JSON results are
// looked up by source path, so no check depends on the order in which files are processed.
const std::string kData = MORVANE_TEST_DATA "/lrtemplate/";

// Expects one JSON object per line. A blank or malformed line, or an object without a string
// "source", throws and so fails the calling test. Two objects with the same source leave one
// entry, the later, which would show as a smaller map size.
std::map<std::string, nlohmann::json> ObjectsBySource(const std::string& jsonLines) {
    std::map<std::string, nlohmann::json> bySource;
    std::istringstream lines(jsonLines);
    for (std::string line; std::getline(lines, line);) {
        const auto object = nlohmann::json::parse(line);
        bySource[object.at("source").get<std::string>()] = object;
    }
    return bySource;
}

TEST(LrtemplateFlavour, ConvertsAFoldersXmpPresetsIntoLuaThatLua51Reads) {
    const test::TempFolder in;
    const test::TempFolder out;
    in.Write("Warm.xmp", test::ReadFile(kData + "gradient.xmp"));
    // Well-formed and holding a setting, so only its PresetType can be the cause of the skip
    // checked below.
    in.Write("profile.xmp", R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF
        xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description
        xmlns:crs="http://ns.adobe.com/camera-raw-settings/1.0/" crs:PresetType="Look"
        crs:Exposure2012="1"/></rdf:RDF></x:xmpmeta>)");
    // Ends inside the rdf:RDF start tag, so XML parsing itself has to fail.
    in.Write("cut.xmp", "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF");
    // Lightroom presets and other files are not what this direction reads.
    in.Write("other.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    in.Write("notes.txt", "");
    const CliResult result =
        RunCli({"convert", "--flavour", "lrtemplate", "--json", "-o", out.path(), in.path()});
    // One failed file is enough for this status, even though Warm.xmp converts in the same run.
    EXPECT_EQ(result.status, kExitSomeFailed) << result.err;
    EXPECT_EQ(out.Names(), std::vector<std::string>{"Warm.lrtemplate"});

    const auto bySource = ObjectsBySource(result.out);
    // Five files go in but three objects come out: the .lrtemplate and .txt files are passed over
    // without even a "skipped" entry.
    ASSERT_EQ(bySource.size(), 3u) << result.out;
    const auto& converted = bySource.at(in / "Warm.xmp");
    EXPECT_EQ(converted.at("status"), "converted");
    EXPECT_EQ(converted.at("output"), out / "Warm.lrtemplate");
    // This count depends on the settings in gradient.xmp, so editing that file can change it.
    EXPECT_EQ(converted.at("carried").size(), 10u);
    // Each setting left behind as an object of its name and the reason.
    std::map<std::string, std::string> leftBehind;
    for (const auto& item : converted.at("leftBehind")) {
        leftBehind[item.at("name").get<std::string>()] = item.at("reason").get<std::string>();
    }
    EXPECT_TRUE(leftBehind.at("Group").starts_with("an .lrtemplate holds no group"));
    EXPECT_TRUE(leftBehind.contains("Texture"));
    EXPECT_EQ(bySource.at(in / "profile.xmp").at("status"), "skipped");
    EXPECT_EQ(bySource.at(in / "profile.xmp").at("reason"),
              "a profile (PresetType \"Look\"), not a settings preset");
    const auto& failed = bySource.at(in / "cut.xmp");
    EXPECT_EQ(failed.at("status"), "failed");
    EXPECT_NE(failed.at("reason").get<std::string>().find("not well-formed XML"),
              std::string::npos);

    // Lua 5.1, as Lightroom 4 to 6 run it, loads the preset.
    EXPECT_EQ(test::Lua51LoadProblem(test::ReadFile(out / "Warm.lrtemplate")), "");
}

TEST(LrtemplateFlavour, ANamedFileMustBeAnXmpPreset) {
    const test::TempFolder in;
    const test::TempFolder out;
    // Write returns the path, so the preset is named directly. Inside a folder such a file is
    // ignored silently; named on its own it makes the run fail.
    const CliResult result =
        RunCli({"convert", "--flavour", "lrtemplate", "-o", out.path(),
                in.Write("p.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }")});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_NE(result.err.find("(not an .xmp file)"), std::string::npos) << result.err;
    EXPECT_TRUE(out.Names().empty());
}

// Without --flavour the direction follows the files: Camera Raw presets alone go back to
// .lrtemplate, saying so; beside Lightroom presets, they are passed over with the option to
// add. --flavor is the same option.
TEST(LrtemplateFlavour, TheDirectionFollowsTheFiles) {
    const test::TempFolder in;
    const std::string xmp = in.Write("Warm.xmp", test::ReadFile(kData + "gradient.xmp"));
    const std::string lrtemplate =
        in.Write("Cool.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    // Each run gets its own output folder, so Names() shows what that run alone wrote.
    const test::TempFolder back;
    const CliResult alone = RunCli({"convert", "-o", back.path(), xmp});
    EXPECT_EQ(alone.status, kExitSuccess) << alone.err;
    EXPECT_EQ(back.Names(), std::vector<std::string>{"Warm.lrtemplate"});
    EXPECT_NE(alone.err.find("converting them back to Lightroom's .lrtemplate"), std::string::npos);

    const test::TempFolder forward;
    const CliResult mixed = RunCli({"convert", "-o", forward.path(), xmp, lrtemplate});
    // Warm.xmp leaves no output here, although the same file converted when given alone.
    EXPECT_EQ(forward.Names(), std::vector<std::string>{"Cool.xmp"});
    EXPECT_NE(mixed.err.find("convert Camera Raw presets back with --flavour lrtemplate"),
              std::string::npos)
        << mixed.err;

    const test::TempFolder spelt;
    EXPECT_EQ(RunCli({"convert", "--flavor", "lrtemplate", "-o", spelt.path(), xmp}).status,
              kExitSuccess);
    EXPECT_EQ(spelt.Names(), std::vector<std::string>{"Warm.lrtemplate"});
}

} // namespace
} // namespace morvane::cli
