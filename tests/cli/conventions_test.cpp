// morvane-cli as users of other command-line tools expect it: exit statuses, usage errors,
// lists of paths on standard input, -n, -q, --mkdir, and one pipe for both streams.
#include "cli/cli_runner.h"
#include "support/temp_folder.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <utility>

namespace morvane::cli {
namespace {

using test::ReadFile;
using test::TempFolder;

// One setting in a complete table, enough for a conversion to succeed.
constexpr const char* kPreset = "s = { value = { settings = { Exposure2012 = 0.5 } } }\n";
// A readable template that is not a develop preset, for the cases that need something skipped
// rather than failed.
constexpr const char* kWebTemplate = "s = { type = \"Web\", value = {} }\n";

bool Contains(const std::string& text, const std::string& part) {
    // An empty `part` is found in every text, so it would make a check pass without testing
    // anything.
    return text.find(part) != std::string::npos;
}

// Skipped files alone make a run fail, but do no harm beside a converted one. other.xmp shows that
// the mix matters: next to a .lrtemplate it is skipped, while a run of .xmp files alone tries to
// convert it back and fails, once for each time it is named.
TEST(CliConventions, ExitStatusSaysWhetherAnythingWasConverted) {
    const TempFolder in;
    const std::string good = in.Write("good.lrtemplate", kPreset);
    const std::string web = in.Write("web.lrtemplate", kWebTemplate);
    const std::string other = in.Write("other.xmp", "<x/>");
    // The table is never closed. In the default flavour that is a failure, not a warning.
    const std::string broken = in.Write("broken.lrtemplate", "s = { value = { settings = {");
    in.MakeFolder("webs");
    in.Write("webs/a.lrtemplate", kWebTemplate);
    in.Write("webs/b.lrtemplate", kWebTemplate);
    const std::string empty = in.MakeFolder("empty");
    const struct {
        std::vector<std::string> args;
        int status;
        std::string lastLine;
    } cases[] = {
        {{good}, kExitSuccess, "Converted 1 of 1 preset."},
        {{good, web, other}, kExitSuccess, "Converted 1 of 3 presets, 2 skipped."},
        // Camera Raw presets alone go back to .lrtemplate: these are none.
        {{other, other}, kExitSomeFailed, "Converted 0 of 2 presets, 2 failed."},
        {{in / "webs"},
         kExitSomeFailed,
         "morvane-cli: nothing was converted: every preset found was skipped"},
        {{"-n", web},
         kExitSomeFailed,
         "morvane-cli: nothing would be converted: the one preset found was skipped"},
        {{empty}, kExitSomeFailed, "morvane-cli: no preset found"},
        {{good, broken}, kExitSomeFailed, "Converted 1 of 2 presets, 1 failed."},
        {{"--existing", "skip", good},
         kExitSuccess,
         "Converted 0 of 1 preset, 1 kept as they were."},
    };
    // Shared by all the cases, and their order matters: the last one, with --existing skip, keeps
    // the good.xmp that earlier cases wrote. With a fresh folder it would convert the preset
    // instead.
    const TempFolder out;
    for (const auto& [inputs, status, lastLine] : cases) {
        // The case's own arguments follow the common ones, so they may hold options such as -n as
        // well as paths.
        std::vector<std::string> args = {"convert", "-o", out.path()};
        args.insert(args.end(), inputs.begin(), inputs.end());
        const CliResult result = RunCli(args);
        SCOPED_TRACE(result.err);
        EXPECT_EQ(result.status, status);
        // Only the end is compared, since lines about single presets may come before the summary.
        EXPECT_TRUE(result.err.ends_with(lastLine + "\n"));
    }
}

// A suggestion is expected only for a near miss: "lst" lacks one letter of "list", while
// "frobnicate" resembles no command. "--flavr" is one letter from "--flavor" and two from
// "--flavour", so the shorter spelling is offered.
TEST(CliConventions, UsageErrorsNameTheMistake) {
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"conver", "x"}, "morvane-cli: unknown command 'conver'; did you mean 'convert'?\n"},
        {{"lst"}, "morvane-cli: unknown command 'lst'; did you mean 'list'?\n"},
        {{"frobnicate"}, "morvane-cli: unknown command 'frobnicate'\n"},
        {{"-v"}, "morvane-cli: unknown option '-v'\n"},
        {{"help", "covert"}, "morvane-cli: unknown command 'covert'; did you mean 'convert'?\n"},
        {{}, "morvane-cli: no command given\n"},
        {{"convert", "-o", "."}, "morvane-cli: convert: no preset, folder or archive given\n"},
        // The argument parser's findings, in the same form, with the likely option.
        {{"convert", "--flavr", "old", "-o", ".", "x"},
         "morvane-cli: unknown option '--flavr'; did you mean '--flavor'?\n"},
        {{"convert", "x"}, "morvane-cli: --output is required\n"},
        // An option of another command is not offered, nor one letter for another.
        {{"list", "x", "--json"}, "morvane-cli: unknown option '--json'\n"},
        {{"list", "-o", "x"}, "morvane-cli: unknown option '-o'\n"},
        {{"convert", "-o", "no such folder", "x"},
         "morvane-cli: the destination folder \"no such folder\" does not exist; add --mkdir to "
         "create it\n"},
    };
    for (const auto& [args, message] : cases) {
        const CliResult result = RunCli(args);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_TRUE(result.err.starts_with(message)) << result.err;
        // The message on a missing destination already names its remedy, --mkdir, so it need not
        // point to the help.
        if (!Contains(message, "destination folder")) {
            EXPECT_TRUE(Contains(result.err, "morvane-cli --help")) << result.err;
        }
    }
}

// The capital -V is the short form; the small -v is an unknown option in the test above.
TEST(CliConventions, VersionAndHelpOfEachCommand) {
    for (const char* flag : {"-V", "--version"}) {
        const CliResult version = RunCli({flag});
        EXPECT_EQ(version.status, kExitSuccess);
        EXPECT_EQ(version.out, std::string("morvane-cli ") + MORVANE_VERSION + "\n");
    }
    const CliResult convert = RunCli({"help", "convert"});
    EXPECT_EQ(convert.status, kExitSuccess) << convert.err;
    // Both ways of asking must give the same text, so the details below are checked on one of them
    // only.
    EXPECT_EQ(convert.out, RunCli({"convert", "--help"}).out);
    EXPECT_TRUE(Contains(convert.out, "--flavour")) << convert.out;
    EXPECT_TRUE(Contains(convert.out, "Exit status: 0 when at least one preset was converted"));
    EXPECT_EQ(RunCli({"help", "list"}).out, RunCli({"list", "--help"}).out);
    EXPECT_EQ(RunCli({"help"}).out, RunCli({"--help"}).out);
}

// The dash marks the place in the argument list where the paths from standard input go: a and b
// from the list come before c, which follows the dash.
TEST(CliConventions, PathsComeFromStandardInputOrAListFile) {
    const TempFolder in;
    const std::string a = in.Write("a.lrtemplate", kPreset);
    const std::string b = in.Write("b.lrtemplate", kPreset);
    const std::string c = in.Write("c.lrtemplate", kPreset);
    // As find prints them, or a Windows tool with CR LF; empty lines mean nothing.
    const std::string list = a + "\n\n" + b + "\r\n";
    const TempFolder fromStdin;
    const CliResult piped = RunCli({"convert", "-o", fromStdin.path(), "-", c}, list);
    EXPECT_EQ(piped.status, kExitSuccess) << piped.err;
    EXPECT_EQ(piped.out, fromStdin / "a.xmp\n" + fromStdin / "b.xmp\n" + fromStdin / "c.xmp\n");

    const TempFolder fromFile;
    const std::string listFile = in.Write("list.txt", list);
    const CliResult listed = RunCli({"convert", "-o", fromFile.path(), "--files-from", listFile});
    EXPECT_EQ(listed.status, kExitSuccess) << listed.err;
    EXPECT_EQ(fromFile.Names(), (std::vector<std::string>{"a.xmp", "b.xmp"}));

    // A list file that cannot be found is a usage error, whereas the empty list below is a run
    // that found nothing to do.
    EXPECT_EQ(RunCli({"convert", "-o", fromFile.path(), "--files-from", in / "none.txt"}).status,
              kExitUsage);
    const CliResult nothing = RunCli({"convert", "-o", fromFile.path(), "-"}, "");
    EXPECT_EQ(nothing.status, kExitSomeFailed);
    EXPECT_EQ(nothing.err, "morvane-cli: no preset found\n");
}

// Lists as Windows tools save them: UTF-8 with a byte-order mark, UTF-16 either way round
// with one (Notepad's "Unicode"), CR LF line ends.
TEST(CliConventions, ListsWithAByteOrderMarkAreRead) {
    const TempFolder in;
    // The name is U+9884 U+8BBE in UTF-8, outside ASCII, so reading the list in the wrong encoding
    // would miss the file.
    const std::string a = in.Write("\xE9\xA2\x84\xE8\xAE\xBE.lrtemplate", kPreset);
    // Encodes a path as UTF-16 behind a byte-order mark. It knows only ASCII and three-byte
    // sequences: a temporary folder whose path held characters of two or four bytes would come out
    // wrong.
    const auto utf16 = [](const std::string& utf8, bool bigEndian) {
        // The test's paths hold ASCII and one BMP character of three UTF-8 bytes.
        std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (std::size_t i = 0; i < utf8.size();) {
            // Through unsigned char, because a plain char may be signed and bytes from 80 up would
            // turn into huge numbers.
            unsigned code = static_cast<unsigned char>(utf8[i]);
            if (code >= 0xE0) {
                const auto byte = [&utf8](std::size_t at) {
                    return static_cast<unsigned>(static_cast<unsigned char>(utf8[at])) & 0x3Fu;
                };
                // Four bits from the lead byte and six from each of the two that follow: E9 A2 84
                // gives 9, 22 and 04, which join to 9884.
                code = (code & 0x0Fu) << 12 | byte(i + 1) << 6 | byte(i + 2);
                i += 3;
            } else {
                ++i;
            }
            const char high = static_cast<char>(code >> 8);
            const char low = static_cast<char>(code & 0xFF);
            // For 9884 this adds 98 84 or 84 98. An ASCII letter has a zero byte as its high half,
            // which a string built from a list of characters keeps and a C string would end at.
            out += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return out;
    };
    for (const std::string& list :
         {"\xEF\xBB\xBF" + a + "\r\n", utf16(a + "\r\n", false), utf16(a + "\r\n", true)}) {
        // A new folder each round, so a file from the round before cannot stand in for this
        // round's result.
        const TempFolder out;
        const std::string listFile = in.Write("list.txt", list);
        const CliResult result = RunCli({"convert", "-o", out.path(), "--files-from", listFile});
        EXPECT_EQ(result.status, kExitSuccess) << result.err;
        EXPECT_EQ(out.Names(), std::vector<std::string>{"\xE9\xA2\x84\xE8\xAE\xBE.xmp"});
    }
}

// A line holding a NUL byte names no path (the system would read up to the NUL and the run
// report and write another name): the list is refused, naming the line, and nothing is
// written, whichever way the list comes.
TEST(CliConventions, AListLineHoldingANulIsRefused) {
    const TempFolder in;
    const TempFolder out;
    const std::string a = in.Write("a.lrtemplate", kPreset);
    // The NUL is added as a string of length one, since a literal holding it would be cut off
    // there. The first line is a good path, so an empty destination shows that the whole list is
    // checked before anything is converted.
    const std::string list = a + "\n" + a + std::string(1, '\0') + ".xmp\n";
    const std::string listFile = in.Write("list.txt", list);
    // Once with the list on standard input and once from a file, where standard input stays empty.
    for (const auto& [args, input] :
         {std::pair{std::vector<std::string>{"convert", "-o", out.path(), "-"}, list},
          std::pair{std::vector<std::string>{"convert", "-o", out.path(), "--files-from", listFile},
                    std::string()}}) {
        const CliResult result = RunCli(args, input);
        EXPECT_EQ(result.status, kExitUsage);
        EXPECT_TRUE(Contains(result.err, "line 2 of the list"));
        EXPECT_TRUE(
            Contains(result.err, "holds a NUL byte, which no path has: \"" + a + "\\x00.xmp\""))
            << result.err;
        EXPECT_TRUE(out.Names().empty());
    }
}

#ifndef _WIN32
// A list read from a stream that is no regular file: a pipe, as `--files-from <(find ...)`
// hands over.
TEST(CliConventions, AListIsReadFromAPipe) {
    const TempFolder in;
    const TempFolder out;
    const std::string a = in.Write("a.lrtemplate", kPreset);
    const std::string fifo = in / "list";
    // ASSERT, because without the pipe the writer would create a regular file of that name and the
    // test would no longer test a pipe.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Opening a named pipe for writing waits until someone opens it for reading, so on this thread
    // it would never return. The stream is a temporary: it closes at the end of the statement,
    // which gives the reader its end of file.
    std::thread writer([&] { std::ofstream(fifo) << a << "\n"; });
    const CliResult result = RunCli({"convert", "-o", out.path(), "--files-from", fifo});
    // Joined before any check, as destroying a thread that is still joinable ends the process. It
    // returns only once the run has opened the list.
    writer.join();
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(out.Names(), std::vector<std::string>{"a.xmp"});
}
#endif

// The steps build on one another in the same destination: the dry run must leave it empty, the
// quiet run puts good.xmp there, and the --mkdir steps compare with that file.
TEST(CliConventions, ShortDryRunQuietAndMkdir) {
    const TempFolder in;
    const std::string good = in.Write("good.lrtemplate", kPreset);
    const std::string web = in.Write("web.lrtemplate", kWebTemplate);
    const std::string broken = in.Write("broken.lrtemplate", "s = { value = { settings = {");
    const TempFolder out;

    const CliResult dry = RunCli({"convert", "-n", "-o", out.path(), good});
    EXPECT_EQ(dry.out, "would write " + out / "good.xmp\n");
    EXPECT_TRUE(out.Names().empty());

    const CliResult quiet = RunCli({"convert", "-q", "-o", out.path(), good, web});
    EXPECT_EQ(quiet.status, kExitSuccess);
    // With -q even the skipped Web template goes unmentioned.
    EXPECT_EQ(quiet.out + quiet.err, "");
    EXPECT_EQ(out.Names(), std::vector<std::string>{"good.xmp"});
    const CliResult quietFailure = RunCli({"convert", "-q", "-o", out.path(), good, broken});
    EXPECT_EQ(quietFailure.status, kExitSomeFailed);
    EXPECT_EQ(quietFailure.out, "");
    EXPECT_TRUE(quietFailure.err.starts_with("morvane-cli: Cannot read preset \"" + broken))
        << quietFailure.err;
    // One line in all: -q silences the summary but not the failure itself.
    EXPECT_EQ(std::count(quietFailure.err.begin(), quietFailure.err.end(), '\n'), 1);

    // Two levels are missing, so --mkdir has to create the parent too.
    const std::string deep = out / "new/deeper";
    EXPECT_EQ(RunCli({"convert", "-o", deep, good}).status, kExitUsage);
    const CliResult plan = RunCli({"convert", "--mkdir", "-n", "-o", deep, good});
    EXPECT_EQ(plan.status, kExitSuccess) << plan.err;
    // Only the folder asked for is announced, not the parent that has to be created with it.
    EXPECT_EQ(plan.out, "would create " + deep + "\nwould write " + deep + "/good.xmp\n");
    // With -n, --mkdir plans the folder but writes nothing new.
    EXPECT_EQ(out.Names(), std::vector<std::string>{"good.xmp"});
    const CliResult made = RunCli({"convert", "--mkdir", "-o", deep, good});
    EXPECT_EQ(made.status, kExitSuccess) << made.err;
    EXPECT_EQ(ReadFile(deep + "/good.xmp"), ReadFile(out / "good.xmp"));
}

// --mkdir names the folder it cannot make and the real cause.
TEST(CliConventions, MkdirNamesWhatStandsInTheWay) {
    // The destination lies below the obstacle, and the message must name the obstacle, not the
    // "/sub" that was asked for. This counts as a failed run, while a missing destination without
    // --mkdir is a usage error.
    const TempFolder in;
    const std::string good = in.Write("good.lrtemplate", kPreset);
    const std::string file = in.Write("file", "not a folder");
    // A vector, so that the symbolic link's case can be added where the system has one.
    std::vector<std::pair<std::string, std::string>> cases = {
        {file, "A file, not a folder, is there"}};
#ifndef _WIN32
    const std::string dangling = in / "dangling";
    // The target is never created, so the link exists while what it points to does not.
    std::filesystem::create_symlink(in / "nowhere", dangling);
    cases.emplace_back(dangling, "A symbolic link to something that does not exist");
#endif
    for (const auto& [blocked, cause] : cases) {
        const CliResult result = RunCli({"convert", "--mkdir", "-o", blocked + "/sub", good});
        EXPECT_EQ(result.status, kExitSomeFailed);
        EXPECT_EQ(result.err,
                  "morvane-cli: Cannot create folder \"" + blocked + "\". " + cause + "\n");
    }
}

// What a shell command prints on its standard output, and its exit status.
std::pair<std::string, int> Shell(const std::string& command) {
    // popen goes through the shell and captures standard output only; a command that wants its
    // standard error in the text has to redirect it with 2>&1.
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {"", -1};
    }
    std::string text;
    std::array<char, 4096> buffer{};
    // Read to the end before pclose: a program still writing to a closed pipe would be stopped by
    // it, and its exit status lost. Appending by length keeps any NUL bytes.
    for (std::size_t got; (got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        text.append(buffer.data(), got);
    }
    const int status = ::pclose(pipe);
    // A program ended by a signal has no exit status and gives -1, which differs from every real
    // one.
    return {text, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// The real program, both streams into one pipe: each path comes before the summary.
TEST(CliConventions, OnePipeKeepsTheOrderOfEvents) {
    const TempFolder in;
    const TempFolder out;
    for (const char* name : {"a", "b", "c"}) {
        in.Write(std::string(name) + ".lrtemplate", kPreset);
    }
    in.Write("web.lrtemplate", kWebTemplate);
    // Needs the real program, since RunCli keeps the two streams in separate strings and cannot
    // show their order. Paths held back in a buffer until exit would land after the summary.
    const auto [text, status] = Shell(std::string(MORVANE_CLI) + " convert -o '" + out.path() +
                                      "' '" + in.path() + "' 2>&1");
    EXPECT_EQ(status, 0) << text;
    // Three paths, one line for the skipped Web template and the summary.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5) << text;
    EXPECT_TRUE(text.ends_with("Converted 3 of 4 presets, 1 skipped.\n")) << text;
}

// The real program speaks the user's language as gettext finds it: LANGUAGE first unless the
// locale is C, then LC_ALL, LC_MESSAGES, LANG. The JSON lines stay English, for scripts.
TEST(CliConventions, MessagesFollowTheUsersLanguage) {
    const TempFolder in;
    const TempFolder out;
    in.Write("a.lrtemplate", kPreset);
    in.Write("web.lrtemplate", kWebTemplate);
    // The order of the redirections matters: standard error is first sent to the pipe, then
    // standard output alone is thrown away. The other way round both would vanish.
    const std::string run = " " + std::string(MORVANE_CLI) + " convert -o '" + out.path() + "' '" +
                            in.path() + "' 2>&1 >/dev/null";
    // The Chinese sentence gives the total first and the converted count second, the reverse of
    // the English, so the translation must be able to reorder the numbers.
    const std::string chinese = "共 2 个预设，已转换 1 个，跳过 1 个。\n";
    const std::string english = "Converted 1 of 2 presets, 1 skipped.\n";
    const struct {
        std::string environment;
        std::string summary;
    } cases[] = {
        {"env -u LC_ALL -u LC_MESSAGES LANGUAGE= LANG=zh_CN.UTF-8", chinese},
        {"env -u LC_ALL LANG=en_US.UTF-8 LC_MESSAGES=zh_CN.UTF-8 LANGUAGE=", chinese},
        {"env LC_ALL=en_US.UTF-8 LANGUAGE=zh_CN:en LANG=C", chinese},
        {"env LC_ALL=C LANGUAGE=zh_CN LANG=zh_CN.UTF-8", english},
        {"env LC_ALL=zh_TW.UTF-8 LANGUAGE=", english},
        {"env -u LC_ALL -u LC_MESSAGES -u LANG -u LANGUAGE", english},
    };
    // The cases set one variable against another: LC_MESSAGES beats LANG, LANGUAGE beats an
    // English LC_ALL, and LC_ALL=C switches LANGUAGE off. A zh_TW locale gets English, not the
    // zh_CN text.
    for (const auto& [environment, summary] : cases) {
        const auto [text, status] = Shell(environment + run);
        EXPECT_EQ(status, 0) << environment;
        EXPECT_TRUE(text.ends_with(summary)) << environment << "\n" << text;
        if (summary == chinese) {
            EXPECT_NE(text.find("已跳过 "), std::string::npos) << text;
            EXPECT_NE(text.find("Web 模板，不是修改照片预设"), std::string::npos) << text;
        }
    }
    // The help, the usage errors and the report's reasons too; option names as they are typed.
    const std::string inChinese =
        "env -u LC_ALL LANG=zh_CN.UTF-8 LANGUAGE= " + std::string(MORVANE_CLI);
    const auto [help, helpStatus] = Shell(inChinese + " help convert");
    EXPECT_EQ(helpStatus, 0);
    for (const std::string_view part :
         {"用法: morvane-cli convert [选项]", "  -o,--output DEST_DIR 必需 ",
          "创建目标文件夹及其上级文件夹",
          "\n选项:\n  -h,--help                   显示本帮助并退出\n", "退出状态："}) {
        EXPECT_NE(help.find(part), std::string::npos) << part << "\n" << help;
    }
    const auto [usage, usageStatus] = Shell(inChinese + " convert --flavour x -o . a 2>&1");
    EXPECT_EQ(usageStatus, kExitUsage);
    EXPECT_EQ(usage, "morvane-cli: --flavour：x 不在 {old,new,modern,lrtemplate} 之中\n"
                     "运行 \"morvane-cli --help\" 查看命令。\n");
    // Written only now, since one more preset in this folder would have changed the "1 of 2" that
    // the cases above expect.
    const std::string panel =
        in.Write("panel.lrtemplate", "s = { value = { settings = { EnableDetail = true } } }");
    const auto [report, reportStatus] =
        Shell(inChinese + " convert --report -o '" + out.path() + "' '" + panel + "' 2>&1");
    // A preset whose only setting is left behind still counts as converted.
    EXPECT_EQ(reportStatus, 0) << report;
    EXPECT_NE(report.find("  未保留 (1): EnableDetail（已启用的面板，按 Lightroom 的做法略去）\n"),
              std::string::npos)
        << report;
    // Only standard output is kept here, because the JSON lines go there.
    const auto [json, status] =
        Shell("env LANG=zh_CN.UTF-8 LANGUAGE= " + std::string(MORVANE_CLI) +
              " convert --json -o '" + out.path() + "' '" + in.path() + "' 2>/dev/null");
    EXPECT_NE(json.find("\"reason\":\"a Web template, not a develop preset\""), std::string::npos)
        << json;
}

// Output that cannot be written is a failure, named on standard error.
TEST(CliConventions, LostOutputIsAFailure) {
    const TempFolder in;
    const TempFolder out;
    in.Write("a.lrtemplate", kPreset);
    const std::string cli = MORVANE_CLI;
    // /dev/full opens normally and fails each write for want of space, so the loss shows only when
    // the output is really written out; >&- starts the program with standard output closed.
    // Standard error is pointed at the pipe first, so the message still arrives.
    for (const std::string& command :
         {cli + " list '" + in.path() + "' 2>&1 >/dev/full",
          cli + " list '" + in.path() + "' 2>&1 >&-",
          cli + " convert --json -o '" + out.path() + "' '" + in.path() + "' 2>&1 >/dev/full"}) {
        const auto [err, status] = Shell(command);
        // The folder and its preset are fine: the lost output alone makes the run fail.
        EXPECT_EQ(status, kExitSomeFailed) << command;
        EXPECT_NE(err.find("morvane-cli: standard output could not be written"), std::string::npos)
            << command << ": " << err;
    }
}

// Names on standard error follow standard output's rule: a line break or an escape sequence in
// a name is written as C writes it, so no name can fake a line or drive the terminal.
TEST(CliConventions, MessagesEscapeTheControlCharactersOfNames) {
    const TempFolder in;
    const TempFolder out;
    // Printed raw, this name would put a false summary on a line of its own and then clear the
    // screen.
    const std::string name = "x\nConverted 99 of 99 presets.\x1B[2J.lrtemplate";
    const std::string broken =
        in.Write(name, std::string("s = { value = { settings = { \0 } } }", 36));
    // The length is given because the text holds a NUL, at which a string made from the literal
    // alone would stop after 29 characters. That makes the NUL the 30th, the column the message
    // names.
    const CliResult result = RunCli({"convert", "-o", out.path(), broken});
    EXPECT_EQ(result.status, kExitSomeFailed);
    // The whole text is compared, so the only line breaks are those ending the error and the
    // summary.
    EXPECT_EQ(result.err, "morvane-cli: Cannot read preset \"" + in.path() +
                              "/x\\nConverted 99 of 99 presets.\\x1B[2J.lrtemplate\". line 1, "
                              "column 30: unexpected '\\x00'\n"
                              "Converted 0 of 1 preset, 1 failed.\n");
}

} // namespace
} // namespace morvane::cli
