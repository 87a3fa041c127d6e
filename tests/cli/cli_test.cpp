/*
 * Drives morvane-cli's convert, list, help and version commands inside the test process and checks
 * what a run leaves behind: its exit status, its two output streams and the files it wrote. RunCli
 * passes the arguments to Run over string streams, while presets and results are real files in
 * temporary folders that each test makes for itself. Standard output is expected to hold the
 * written paths, the listing or the report, and standard error the summary, warnings and errors.
 * Several checks compare a whole stream, so rewording a message means changing the text here too.
 */
#include "cli/cli_runner.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace morvane::cli {
namespace {

using Result = CliResult;

// Ends in a slash, so a file name is appended to it directly.
const std::string kGolden = MORVANE_TEST_DATA "/golden/";

// Both rounds write to the same folder, so the second also has to replace the first one's
// warm-medium.xmp. The suffix only picks the expected file; the output's name does not show the
// flavour.
TEST(CliConvert, WritesEachPresetInTheChosenFlavour) {
    const test::TempFolder out;
    for (const auto& [flavour, suffix] :
         {std::pair{"old", ".old.xmp"}, std::pair{"new", ".new.xmp"}}) {
        const Result result = RunCli({"convert", "--flavour", flavour, "-o", out.path(),
                                      kGolden + "warm-medium.lrtemplate"});
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(result.out, out / "warm-medium.xmp\n");
        EXPECT_EQ(result.err, "Converted 1 of 1 preset.\n");
        EXPECT_EQ(test::ReadFile(out / "warm-medium.xmp"),
                  test::ReadFile(kGolden + "warm-medium" + suffix));
    }
}

// No --flavour is given, so the expected file fixes the default. The stale file must be gone
// entirely, since the whole contents are compared, and the destination's trailing slash must do no
// harm.
TEST(CliConvert, DefaultsToTheModernFlavourAndReplacesExistingFiles) {
    const test::TempFolder out;
    out.Write("portrait.xmp", "stale");
    const Result result =
        RunCli({"convert", "--group", "User Presets", "--output", out.path() + "/",
                MORVANE_TEST_DATA "/modern/portrait.lrtemplate"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(test::ReadFile(out / "portrait.xmp"),
              test::ReadFile(MORVANE_TEST_DATA "/modern/portrait.xmp"));
}

// A named pipe posing as a preset: a source that exists but cannot be read.
std::string MakePipe(const test::TempFolder& folder, const std::string& name) {
    const std::string path = folder / name;
    // EXPECT and not ASSERT: GoogleTest's ASSERT macros return without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

// The unreadable source comes first, so the second preset's output proves that the run went on
// after the failure. Nothing writes to the pipe, so a plain blocking open for reading would hang
// here instead of reporting an error.
TEST(CliConvert, ReportsFailuresAndConvertsTheRest) {
    const test::TempFolder out;
    const test::TempFolder in;
    const Result result = RunCli({"convert", "-o", out.path(), MakePipe(in, "pipe.lrtemplate"),
                                  kGolden + "warm-medium.lrtemplate"});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_EQ(result.out, out / "warm-medium.xmp\n");
    EXPECT_EQ(result.err, "morvane-cli: Cannot open file \"" + in.path() +
                              "/pipe.lrtemplate\". Not a regular file\n"
                              "Converted 1 of 2 presets, 1 failed.\n");
}

// The pipe stands between two good presets: the first is converted, the pipe fails and the third
// is never tried, which gives the 1, 1 and 1 of the summary's 3.
TEST(CliConvert, StopOnErrorLeavesTheRestUnattempted) {
    const test::TempFolder out;
    const test::TempFolder in;
    const Result result =
        RunCli({"convert", "--stop-on-error", "-o", out.path(), kGolden + "warm-medium.lrtemplate",
                MakePipe(in, "pipe.lrtemplate"), kGolden + "quotes-and-escapes.lrtemplate"});
    EXPECT_EQ(result.status, kExitSomeFailed);
    // The third preset would have left quotes-and-escapes.xmp here.
    EXPECT_EQ(out.Names(), std::vector<std::string>{"warm-medium.xmp"});
    EXPECT_NE(result.err.find("Converted 1 of 3 presets, 1 failed, 1 not attempted.\n"),
              std::string::npos);
}

// In the third case a valid preset comes before a path that does not exist, so all inputs have to
// be checked before the first file is written.
TEST(CliConvert, UsageErrorsConvertNothing) {
    const test::TempFolder out;
    const std::string preset = kGolden + "empty.lrtemplate";
    const std::vector<std::vector<std::string>> cases = {
        {"convert", "-o", out / "missing", preset},
        {"convert", "-o", preset, preset},
        {"convert", "-o", out.path(), preset, out / "misspelt folder"},
        {"convert", "-o", out.path()},
        {"convert", preset},
        {"convert", "--flavour", "newest", "-o", out.path(), preset},
        {"convert", "--code-page", "1252", "-o", out.path(), preset},
        {"frobnicate"},
        {},
    };
    for (const auto& args : cases) {
        const Result result = RunCli(args);
        EXPECT_EQ(result.status, kExitUsage) << result.err;
        EXPECT_FALSE(result.err.empty());
    }
    // Looked at once after all the cases: a file written by any of them into this folder would
    // still be here.
    EXPECT_TRUE(out.Names().empty());
}

TEST(CliConvert, HelpAndVersionSucceed) {
    const Result help = RunCli({"--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_NE(help.out.find("convert"), std::string::npos);
    const Result version = RunCli({"--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    EXPECT_NE(version.out.find("morvane-cli "), std::string::npos);
}

// The byte AD is followed by a blank, which cannot complete a two-byte character in code page 936.
// It is expected to survive as the reference &#xAD; and the blank before the 5 to be dropped:
// "\xAD = 5" becomes "&#xAD; =5".
TEST(CliConvert, ChineseCodePageIsAccepted) {
    const test::TempFolder out;
    const test::TempFolder in;
    // Not Lua a table reader can read: converted line by line all the same, with a warning.
    in.Write("a.lrtemplate", "s = {\nSaturation = \xAD = 5,\n}\n");
    const Result result = RunCli({"convert", "--code-page", "936", "--flavour", "new", "-o",
                                  out.path(), in / "a.lrtemplate"});
    // ASSERT, because the checks below read a file that a failed run may not have written.
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_NE(test::ReadFile(out / "a.xmp").find("crs:Saturation=\"&#xAD; =5\""),
              std::string::npos);
    EXPECT_NE(
        result.err.find("warning: " + in / "a.lrtemplate" + ": its table does not read whole"),
        std::string::npos)
        << result.err;
}

// The code page is the presets' text's; names keep the file system's rule. Read as code page
// 936, "中" (E4 B8 AD) would end in a lead byte that swallows the extension's dot.
TEST(CliConvert, TheChineseCodePageLeavesFileNamesAlone) {
    const test::TempFolder out;
    const test::TempFolder in;
    in.Write("\xE4\xB8\xAD.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    in.Write("Caf\xC3\xA9.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    // The folder is given, not the files, so the names under test come from the program's own
    // scan.
    const Result result = RunCli({"convert", "--code-page", "936", "-o", out.path(), in.path()});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    // Names are compared in byte order here: "C" is 43, below the E4 that starts the other name.
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"Caf\xC3\xA9.xmp", "\xE4\xB8\xAD.xmp"}));
}

// Four of the six files count as presets: the extension matches in either case, and it must be the
// last one, which rules out c.lrtemplate.bak.
TEST(CliConvert, AFolderConvertsEveryListedPresetInScanOrder) {
    const test::TempFolder in;
    const test::TempFolder out;
    for (const char* name : {"Kowloon 2.lrtemplate", "a.lrtemplate", "B.LRTEMPLATE", "notes.txt",
                             "kowloon 1.lrtemplate", "c.lrtemplate.bak"}) {
        in.Write(name, "s = {\nExposure = 1,\n}\n");
    }
    // A folder whose name ends like a preset's must not be listed or converted.
    in.MakeFolder("sub.lrtemplate");
    const Result listed = RunCli({"list", in.path()});
    EXPECT_EQ(listed.status, kExitSuccess);
    // In the order Windows lists them, on every system: by name, letters' case aside.
    EXPECT_EQ(listed.out,
              "a.lrtemplate\nB.LRTEMPLATE\nkowloon 1.lrtemplate\nKowloon 2.lrtemplate\n");
    // The expected paths are built from the listing itself, so convert is held to the same files
    // in the same order as list. "B.LRTEMPLATE" is cut at its last dot to "B" and becomes B.xmp.
    std::string expectedOut;
    std::istringstream names(listed.out);
    for (std::string name; std::getline(names, name);) {
        expectedOut += out / (name.substr(0, name.rfind('.')) + ".xmp\n");
    }
    const Result converted = RunCli({"convert", "--flavour", "old", "-o", out.path(), in.path()});
    EXPECT_EQ(converted.status, kExitSuccess) << converted.err;
    EXPECT_EQ(converted.out, expectedOut);
    // The same four files in byte order, capitals before small letters, unlike the scan order
    // above.
    EXPECT_EQ(out.Names(),
              (std::vector<std::string>{"B.xmp", "Kowloon 2.xmp", "a.xmp", "kowloon 1.xmp"}));
}

TEST(CliConvert, ModernFlavourKeepsEverySettingAndReportsWhatBecameOfThem) {
    const test::TempFolder in;
    const test::TempFolder out;
    in.Write("p.lrtemplate",
             "s = { value = { settings = { Dehaze = 5, EnableDetail = true, Exposure = 1 } } }");
    // A template of another kind is skipped, and the exit status stays a success because the other
    // preset was converted.
    in.Write("web.lrtemplate", "s = { type = \"Web\", value = {} }");
    const Result result = RunCli({"convert", "--flavour", "modern", "--report", "-o", out.path(),
                                  in / "p.lrtemplate", in / "web.lrtemplate"});
    EXPECT_EQ(result.status, kExitSuccess);
    // The format's own fields said once, then what became of the preset's settings.
    EXPECT_TRUE(result.out.starts_with(
        out / "p.xmp\n  (every preset also gets the fields of Camera Raw's preset format"))
        << result.out;
    // The leading bracket closes the note on the format's own fields, so this also pins that the
    // settings follow it at once. HasSettings is not in the preset and therefore counts as added.
    EXPECT_NE(result.out.find(")\n  carried over (2): Dehaze, Exposure\n  added as Lightroom adds "
                              "them (1): HasSettings\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("  left behind (1): EnableDetail (an enabled panel, dropped as "
                              "Lightroom does)\n"),
              std::string::npos)
        << result.out;
    EXPECT_EQ(result.err, "morvane-cli: skipped " + in / "web.lrtemplate" +
                              " (a Web template, not a develop preset)\n"
                              "Converted 1 of 2 presets, 1 skipped.\n");
    // A positive Dehaze is written with its sign: 5 becomes "+5".
    EXPECT_NE(test::ReadFile(out / "p.xmp").find("crs:Dehaze=\"+5\""), std::string::npos);
}

// Two different reasons for a loss are checked: the template has no place for the setting, or the
// setting's line in the preset is not one the lookup accepts.
TEST(CliConvert, TheReportShowsWhatATemplateFlavourLoses) {
    const test::TempFolder out;
    const Result result = RunCli({"convert", "--flavour", "new", "--report", "-o", out.path(),
                                  kGolden + "warm-medium.lrtemplate"});
    EXPECT_EQ(result.status, kExitSuccess);
    EXPECT_NE(
        result.out.find("  carried over (7): WhiteBalance, Temperature, Exposure, ShadowTint, "
                        "Clarity, ToneCurveName, HasSettings\n"),
        std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Exposure2012 (the template has no such setting)"),
              std::string::npos);
    EXPECT_NE(result.out.find("Vibrance (its line does not match the lookup rules)"),
              std::string::npos);
}

// A setting's name holding line breaks and a terminal's commands is shown escaped: it can
// neither fake a line of the report nor reach the terminal.
TEST(CliConvert, TheReportEscapesSettingNames) {
    const test::TempFolder in;
    const test::TempFolder out;
    // Lua reads \27 and \7 as decimal, so the name holds the bytes 1B and 07, the start and end of
    // a terminal's title command, besides a real line break.
    in.Write("odd.lrtemplate", "s = { value = { settings = { [\"A\\nout/fake.xmp\\27]0;title\\7\"] "
                               "= 1, Exposure = 0.5 } } }");
    const Result result = RunCli({"convert", "--report", "-o", out.path(), in / "odd.lrtemplate"});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.out.find('\x07'), std::string::npos);
    // After a raw line break the rest of the name would look like one more written path.
    EXPECT_EQ(result.out.find("\nout/fake.xmp"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("A\\nout/fake.xmp\\x1B]0;title\\x07"), std::string::npos)
        << result.out;
}

// The preset is an empty file: listing goes by the name and needs no readable contents.
TEST(CliList, PrintsPresetNamesOrFailsForAMissingFolder) {
    const test::TempFolder in;
    in.Write("only.lrtemplate", "");
    EXPECT_EQ(RunCli({"list", in.path()}).out, "only.lrtemplate\n");
    const Result missing = RunCli({"list", in / "missing"});
    EXPECT_EQ(missing.status, kExitUsage);
    EXPECT_EQ(missing.err, "morvane-cli: \"" + in.path() + "/missing\" does not exist\n");
}

TEST(CliProgress, IsDrawnOnlyWhenAsked) {
    const test::TempFolder in;
    const test::TempFolder out;
    in.Write("a.lrtemplate", "");
    in.Write("b.lrtemplate", "");
    std::istringstream stdinText;
    std::ostringstream stdoutText;
    std::ostringstream stderrText;
    // Run is called directly because RunCli leaves out the last argument, which turns the progress
    // display on.
    cli::Run({"convert", "-o", out.path(), in.path()}, stdinText, stdoutText, stderrText, true);
    EXPECT_NE(stderrText.str().find("2 / 2"), std::string::npos);
    // Drawn again from the line's start and cleared with blanks: no escape codes.
    EXPECT_EQ(stderrText.str().find('\x1B'), std::string::npos);
    EXPECT_EQ(stdoutText.str().find('\r'), std::string::npos);
    // The same conversion without that argument draws nothing: a carriage return would betray a
    // redrawn line.
    EXPECT_EQ(RunCli({"convert", "-o", out.path(), in.path()}).err.find('\r'), std::string::npos);
}

} // namespace
} // namespace morvane::cli
