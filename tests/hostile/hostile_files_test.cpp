// Files and folders from a hostile or broken world, fed to morvane-cli and the engine: for
// each, what the user is told and what is left on disk.
#include "cli/cli_runner.h"
#include "engine/text/path.h"
#include "presets/preset_packs.h"
#include "support/scratch_mount.h"
#include "support/temp_folder.h"
#include "support/xmp_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::cli {
namespace {

namespace fs = std::filesystem;
using morvane::test::ReadFile;
using morvane::test::ReadXmp;
using morvane::test::ScratchMount;
using morvane::test::TempFolder;
using Settings = std::map<std::string, std::string>;

// Lines end in CR LF here, and the value is expected without any trace of it.
constexpr const char* kPreset = "s = {\r\n\tvalue = {\r\n\t\tsettings = {\r\n"
                                "\t\t\tExposure = 0.35,\r\n\t\t},\r\n\t},\r\n}\r\n";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Goes through the XML parser, so tests compare what a setting means and not how it was escaped.
Settings SettingsIn(const std::string& path) {
    return ReadXmp(ReadFile(path)).settings;
}

// Lists every entry, so a temporary file left behind shows up in a comparison. The names are
// sorted because a directory iterator gives them in no particular order.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A stream buffer that runs `hook` the first time the stream is flushed: the progress line
// is flushed after each preset, which lets a test act between two conversions of a batch.
class FlushHook : public std::stringbuf {
public:
    explicit FlushHook(std::function<void()> hook) : hook_(std::move(hook)) {}

protected:
    // The hook is taken out of hook_ before it is called, so it runs once even if it causes
    // another flush itself. Returning 0 reports success, and the text stays in the buffer for
    // str() to read later.
    int sync() override {
        if (hook_) {
            std::exchange(hook_, nullptr)();
        }
        return 0;
    }

private:
    // Empty once the hook has run.
    std::function<void()> hook_;
};

TEST(HostileDestination, AFullDiskKeepsTheEarlierPresetAndLeavesNoTemporaryFile) {
    std::string why;
    // Comes back empty where a file system cannot be mounted, with the reason in why; the test is
    // then skipped rather than failed.
    const auto disk = ScratchMount::Create(64 * 1024, why);
    if (!disk) {
        GTEST_SKIP() << why;
    }
    const TempFolder in;
    const std::string earlier = "earlier version of the preset";
    // Written before the disk is filled, so that the earlier preset has its space and the
    // conversion finds none.
    std::ofstream(*disk / "p.xmp", std::ios::binary) << earlier;
    disk->Fill("filler");

    // p.xmp exists and is replaced; q.xmp would be new.
    const CliResult result =
        RunCli({"convert", "-o", disk->path(), in.Write("p.lrtemplate", kPreset),
                in.Write("q.lrtemplate", kPreset)});
    EXPECT_EQ(result.status, kExitSomeFailed);
    // The command line names the file and the system's reason.
    EXPECT_EQ(result.err, "morvane-cli: " + *disk / "p.xmp" +
                              ": Stream write error (No space left on device)\n"
                              "morvane-cli: " +
                              *disk / "q.xmp" +
                              ": Stream write error (No space left on device)\n"
                              "Converted 0 of 2 presets, 2 failed.\n");
    // A run that emptied p.xmp before writing would have lost this text, as there is no room for
    // the new one.
    EXPECT_EQ(ReadFile(*disk / "p.xmp"), earlier);
    // Neither q.xmp nor a partly written file under another name may remain.
    EXPECT_EQ(NamesIn(disk->path()), (std::vector<std::string>{"filler", "p.xmp"}));
}

TEST(HostileDestination, AReadOnlyFileSystemRefusesEveryFileAndChangesNothing) {
    std::string why;
    // Has ample room for these presets, so that a refusal can only come from the read-only state.
    const auto disk = ScratchMount::Create(1024 * 1024, why);
    if (!disk) {
        GTEST_SKIP() << why;
    }
    const TempFolder in;
    // Must be written before the file system turns read-only.
    std::ofstream(*disk / "kept.xmp", std::ios::binary) << "kept";
    disk->MakeReadOnly();
    // One name exists already and one does not, which covers both replacing and creating.
    for (const char* name : {"kept", "new"}) {
        SCOPED_TRACE(name);
        const CliResult result = RunCli(
            {"convert", "-o", disk->path(), in.Write(std::string(name) + ".lrtemplate", kPreset)});
        EXPECT_EQ(result.status, kExitSomeFailed);
        EXPECT_TRUE(Contains(result.err, "morvane-cli: Cannot create file \"" + *disk / name +
                                             ".xmp\". Read-only file system\n"))
            << result.err;
    }
    EXPECT_EQ(ReadFile(*disk / "kept.xmp"), "kept");
    EXPECT_EQ(NamesIn(disk->path()), std::vector<std::string>{"kept.xmp"});
}

TEST(HostileDestination, ReadOnlyFilesAndFoldersAreRefusedToOrdinaryUsers) {
    // Permission bits do not hold back the superuser, so the refusals expected below would not
    // happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write to read-only files and folders";
    }
    const TempFolder in;
    const TempFolder out;
    const std::string source = in.Write("p.lrtemplate", kPreset);
    // The folder itself stays writable, so putting a new file in place by a rename would succeed
    // whatever the mode of p.xmp. The refusal has to come from the mode of the file.
    out.Write("p.xmp", "kept");
    ::chmod((out / "p.xmp").c_str(), 0444);
    CliResult result = RunCli({"convert", "-o", out.path(), source});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_TRUE(
        Contains(result.err, "Cannot create file \"" + out / "p.xmp" + "\". Permission denied\n"))
        << result.err;
    EXPECT_EQ(ReadFile(out / "p.xmp"), "kept");

    // The reverse case: no file is in the way, but the folder does not let a new one be made.
    const std::string locked = out.MakeFolder("locked");
    ::chmod(locked.c_str(), 0555);
    result = RunCli({"convert", "-o", locked, source});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_TRUE(
        Contains(result.err, "Cannot create file \"" + locked + "/p.xmp\". Permission denied\n"))
        << result.err;
    EXPECT_TRUE(NamesIn(locked).empty());
}

TEST(HostileDestination, AFolderWhereThePresetWouldGoIsLeftAlone) {
    const TempFolder in;
    const TempFolder out;
    out.MakeFolder("p.xmp");
    // Gives the folder some contents, so the check at the end shows that it was neither replaced
    // nor emptied.
    fs::create_directory(out / "p.xmp/inside");
    const CliResult result =
        RunCli({"convert", "-o", out.path(), in.Write("p.lrtemplate", kPreset)});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_EQ(result.err, "morvane-cli: Cannot create file \"" + out / "p.xmp" +
                              "\". Is a directory\nConverted 0 of 1 preset, 1 failed.\n");
    EXPECT_TRUE(fs::is_directory(out / "p.xmp/inside"));
}

// Presets are read a few ahead of being written; the last of a long list is not read yet when
// the first is written.
// Where there is no /proc (a chroot, a minimal container), files are written under a
// temporary name and renamed: a first run writes, a second replaces.
TEST(HostileDestination, WithoutProcFilesAreWrittenAndReplacedAllTheSame) {
    // Tries the mount first, with the same unshare call the test uses; without the privilege it
    // fails and the test is skipped.
    if (std::system("unshare -m sh -c 'mount -t tmpfs tmpfs /proc' 2>/dev/null") != 0) {
        GTEST_SKIP() << "this process may not hide /proc in a mount namespace of its own";
    }
    const TempFolder in;
    const TempFolder out;
    in.Write("a.lrtemplate", kPreset);
    // (A sanitizer reads its options from /proc/self/environ and checks leaks through /proc:
    // an environ of its own there turns the leak check off, and /proc/self/fd is still gone.)
    const std::string command =
        "unshare -m sh -c 'mount -t tmpfs tmpfs /proc && mkdir /proc/self && "
        "printf \"ASAN_OPTIONS=detect_leaks=0\\0\" > /proc/self/environ && exec \"$0\" " +
        std::string("convert -q -o \"$1\" \"$2\"' '") + MORVANE_CLI + "' '" + out.path() + "' '" +
        in.path() + "' 2>&1";
    // The shell gets the program and the two folders as $0, $1 and $2, so their paths are not
    // parsed as part of the script. The first pass creates a.xmp and the second replaces it; in
    // both, the list of names shows that no temporary file stays behind.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(std::system(command.c_str()), 0) << "run " << run;
        EXPECT_EQ(NamesIn(out.path()), std::vector<std::string>{"a.xmp"});
        EXPECT_EQ(SettingsIn(out / "a.xmp").at("Exposure"), "+0.35");
    }
}

TEST(HostileSource, APresetThatVanishesDuringABatchFailsAloneAndTheRestConvert) {
    const TempFolder in;
    const TempFolder out;
    // Has to be well above the number of presets read ahead, or the last one would already be in
    // memory when it is removed.
    constexpr int kCount = 40;
    for (int i = 0; i < kCount; ++i) {
        // Appended rather than added up: g++ 12 takes "p" + to_string(i) for an overlapping copy.
        std::string name = "p";
        name.append(std::to_string(i)).append(".lrtemplate");
        in.Write(name, kPreset);
    }
    // The last the run converts: it goes through a folder in name order.
    std::vector<std::string> names = ListPresetNames(in.path());
    std::sort(names.begin(), names.end());
    // Names sort as text, so of p0 to p39 the last is p9.lrtemplate and not p39.lrtemplate.
    const std::string vanished = names.back();
    // After the first preset is written, the last one disappears.
    bool removed = false;
    // Removes the file only when a preset is already in the destination. The hook gets one call,
    // so if the first flush came before any file was written, removed would stay false and the
    // assertion below would say so.
    FlushHook errors([&] {
        if (!removed && !out.Names().empty()) {
            removed = true;
            fs::remove(in / vanished);
        }
    });
    std::ostream err(&errors);
    std::istringstream nothing;
    std::ostringstream written;
    // Called directly and not through RunCli, because the test needs its own error stream to act
    // in the middle of the run.
    const int status =
        cli::Run({"convert", "-o", out.path(), in.path()}, nothing, written, err, true);
    // Without the removal the checks that follow would say nothing about a vanished file.
    ASSERT_TRUE(removed);
    EXPECT_EQ(status, kExitSomeFailed);
    EXPECT_TRUE(Contains(errors.str(), "morvane-cli: Cannot open file \"" + (in / vanished) +
                                           "\". No such file or directory\n"))
        << errors.str();
    EXPECT_TRUE(Contains(errors.str(), "Converted 39 of 40 presets, 1 failed.\n"));
    EXPECT_EQ(out.Names().size(), 39u);
}

TEST(HostileSource, PipesDevicesAndBrokenLinksFailWithoutWaitingAndTheRestConvert) {
    const TempFolder in;
    const TempFolder out;
    in.Write("good.lrtemplate", kPreset);
    // Opening a pipe for reading normally waits for a writer, and here none will come. Likewise
    // /dev/zero has no end, so reading it would never finish. Both must be recognised by their
    // type and not by trying to read them.
    ASSERT_EQ(::mkfifo((in / "pipe.lrtemplate").c_str(), 0644), 0);
    fs::create_symlink("/dev/zero", in / "endless.lrtemplate");
    // Points to itself, which the system reports as too many levels of links.
    fs::create_symlink("loop.lrtemplate", in / "loop.lrtemplate");
    fs::create_symlink("missing.lrtemplate", in / "dangling.lrtemplate");

    // Listing goes by name alone: it succeeds and gives all five, though four of them cannot be
    // converted.
    const CliResult listed = RunCli({"list", in.path()});
    EXPECT_EQ(listed.status, kExitSuccess);
    std::istringstream lines(listed.out);
    std::vector<std::string> names;
    for (std::string name; std::getline(lines, name);) {
        names.push_back(name);
    }
    // Sorted here, so the test does not depend on the order of the listing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"dangling.lrtemplate", "endless.lrtemplate",
                                        "good.lrtemplate", "loop.lrtemplate", "pipe.lrtemplate"}));

    const CliResult result =
        RunCli({"convert", "-o", out.path(), in.path(), "/dev/null.lrtemplate"});
    EXPECT_EQ(result.status, kExitUsage);
    // A named input that does not exist is a usage error and ends the run: the folder given beside
    // it is not converted, and no summary appears.
    EXPECT_EQ(result.err, "morvane-cli: \"/dev/null.lrtemplate\" does not exist\n");
    const CliResult converted =
        RunCli({"convert", "-o", out.path(), in.path(), "/dev/null", "/dev/zero"});
    EXPECT_EQ(converted.status, kExitSomeFailed);
    // The link to /dev/zero gets the same reason as the pipe, so it is what the link leads to that
    // is judged, not the link.
    for (const auto& [path, reason] : {
             std::pair{in / "pipe.lrtemplate", "Not a regular file"},
             std::pair{in / "endless.lrtemplate", "Not a regular file"},
             std::pair{in / "loop.lrtemplate", "Too many levels of symbolic links"},
             std::pair{in / "dangling.lrtemplate", "No such file or directory"},
         }) {
        EXPECT_TRUE(Contains(converted.err, "Cannot open file \"" + path + "\". " + reason + "\n"))
            << path << "\n"
            << converted.err;
    }
    // Devices named on the command line are no .lrtemplate files: passed over, never read.
    EXPECT_TRUE(Contains(converted.err, "skipped /dev/null (not a .lrtemplate file)\n"));
    // Seven are the five entries of the folder and the two devices: good.lrtemplate is converted,
    // the devices are skipped and the other four fail.
    EXPECT_TRUE(Contains(converted.err, "Converted 1 of 7 presets, 2 skipped, 4 failed.\n"))
        << converted.err;
    EXPECT_EQ(out.Names(), std::vector<std::string>{"good.xmp"});
}

TEST(HostileSource, HugeFilesAndHugeLinesConvert) {
    const TempFolder in;
    const TempFolder out;
    // 200 MB of short setting lines, the one the template knows at the very end.
    {
        // Lives in a block of its own, so that it is flushed and closed before the conversion
        // reads the file.
        std::ofstream big(in / "big.lrtemplate", std::ios::binary);
        big << "s = {\r\n";
        // Each line is 18 bytes, so the loop stops after 58255 lines with 1048590 bytes, just over
        // 1 MiB. Written 200 times, this makes some 11.6 million lines without holding them all in
        // memory here.
        const std::string block = [] {
            std::string lines;
            while (lines.size() < (1 << 20)) {
                lines += "\t\t\tUnknown = 12,\r\n";
            }
            return lines;
        }();
        for (int i = 0; i < 200; ++i) {
            big << block;
        }
        // Comes after all the filler, so it reaches the result only if the file is read to its
        // end.
        big << "\t\t\tExposure = 0.35,\r\n}\r\n";
    }
    // One line of 50 MB.
    const std::string longValue(50 * 1024 * 1024, 'x');
    // Contrast follows the long line to show that reading goes on properly after it.
    in.Write("long.lrtemplate", "s = {\r\nExposure = " + longValue + ",\r\nContrast = 7,\r\n}\r\n");

    // The old flavour writes values unchanged, so the long run of x can be compared with its
    // source.
    const CliResult result = RunCli({"convert", "--flavour", "old", "-o", out.path(),
                                     in / "big.lrtemplate", in / "long.lrtemplate"});
    ASSERT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(SettingsIn(out / "big.xmp").at("Exposure"), "0.35");
    const Settings longSettings = SettingsIn(out / "long.xmp");
    EXPECT_EQ(longSettings.at("Exposure"), longValue);
    EXPECT_EQ(longSettings.at("Contrast"), "7");
}

TEST(HostileSource, BinaryAndWideEncodedFilesAreSkippedAsNoPresets) {
    const TempFolder in;
    const TempFolder out;
    const std::string text = "Exposure = 0.35,\r\n";
    // The text is plain ASCII, so each character becomes itself and a zero byte: the letter E is
    // 45 00 in little-endian order and 00 45 in big-endian order.
    const auto utf16 = [&](bool bigEndian, bool withMark) {
        std::string bytes = withMark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
        for (const char c : text) {
            // Built from a list of two characters, which keeps the zero byte; a C string would end
            // at it.
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    const std::vector<std::pair<std::string, std::string>> sources = {
        {"nul", std::string(1 << 20, '\0')},
        {"utf16le-bom", utf16(false, true)},
        {"utf16le", utf16(false, false)},
        {"utf16be-bom", utf16(true, true)},
    };
    for (const auto& [stem, bytes] : sources) {
        SCOPED_TRACE(stem);
        const std::string source = in.Write(stem + ".lrtemplate", bytes);
        const CliResult result = RunCli({"convert", "-o", out.path(), source});
        // Nothing failed here, yet the status is not success, because a run that converted nothing
        // must be noticed by a calling script.
        EXPECT_EQ(result.status, kExitSomeFailed) << result.err;
        // Compared as a whole: the reason for the skip, the count, and a closing line that appears
        // because no preset was converted.
        EXPECT_EQ(result.err, "morvane-cli: skipped " + source +
                                  " (no Lua table at its start: not a preset)\n"
                                  "Converted 0 of 1 preset, 1 skipped.\n"
                                  "morvane-cli: nothing was converted: the one preset found was "
                                  "skipped\n");
    }
    EXPECT_TRUE(out.Names().empty());
}

TEST(HostileSource, NonUtf8ValuesStayWellFormedInEitherCodePage) {
    const TempFolder in;
    const TempFolder out;
    const std::string source = in.Write(
        "bytes.lrtemplate",
        "s = {\r\nCameraProfile = \"\xC4\xE3\xBA\xC3\",\r\nLensProfileSetup = \xFF\xFE,\r\n}\r\n");
    // Code page 936 takes C4 E3 as one character of two bytes, yet both runs must give the same
    // values. Neither value is valid UTF-8, so each byte becomes the Latin-1 character of its
    // number, C4 becoming U+00C4. The second run replaces the file of the first.
    for (const char* codePage : {"system", "936"}) {
        SCOPED_TRACE(codePage);
        const CliResult result = RunCli(
            {"convert", "--flavour", "old", "--code-page", codePage, "-o", out.path(), source});
        ASSERT_EQ(result.status, kExitSuccess) << result.err;
        const Settings settings = SettingsIn(out / "bytes.xmp");
        EXPECT_EQ(settings.at("CameraProfile"), "\u00C4\u00E3\u00BA\u00C3");
        EXPECT_EQ(settings.at("LensProfileSetup"), "\u00FF\u00FE");
    }
}

TEST(HostilePath, NamesAndPathsBeyondTheSystemsLimitsAreReported) {
    const TempFolder in;
    const TempFolder out;
    const long nameMax = ::pathconf(in.path().c_str(), _PC_NAME_MAX);
    // Also catches the -1 that pathconf gives for no limit or an error, before the cast would turn
    // it into a huge size.
    ASSERT_GT(nameMax, 8);
    const auto longest = static_cast<std::size_t>(nameMax);

    // A name one byte too long, and a path longer than the system takes.
    const std::string tooLongName = in / (std::string(longest - 10, 'n') + ".lrtemplate");
    std::string tooLongPath = in.path();
    // Each step adds 201 bytes, and a part of 200 is a name the usual limit of 255 allows. Only
    // the length of the whole path is at fault, yet the system gives the same reason as for a long
    // name.
    while (tooLongPath.size() <= 4096) {
        tooLongPath += "/" + std::string(200, 'd');
    }
    tooLongPath += "/p.lrtemplate";
    CliResult result = RunCli({"convert", "-o", out.path(), tooLongName, tooLongPath});
    // Both paths count as failed inputs and not as missing ones, which would have been a usage
    // error.
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_TRUE(
        Contains(result.err, "Cannot open file \"" + tooLongName + "\". File name too long\n"))
        << result.err;
    EXPECT_TRUE(
        Contains(result.err, "Cannot open file \"" + tooLongPath + "\". File name too long\n"))
        << result.err;

    // A destination name as long as the source's name allows is written.
    const std::string stem(longest - 11, 'p');
    result = RunCli({"convert", "-o", out.path(), in.Write(stem + ".lrtemplate", kPreset)});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(out.Names(), std::vector<std::string>{stem + ".xmp"});
}

} // namespace
} // namespace morvane::cli
