// Runs that could write where they should not: over their own source, twice to one file, through
// a planted link, over another user's preset, from a folder that cannot be read.
#include "cli/cli_runner.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::cli {
namespace {

using morvane::test::ReadFile;
using morvane::test::TempFolder;

// The tests look for the Exposure value in a written file to tell that it came from this source
// and not from the template, whose default is 0.00.
constexpr const char* kPreset = "s = {\n\tvalue = {\n\t\tsettings = {\n"
                                "\t\t\tExposure = 0.35,\n\t\t},\n\t},\n}\n";

// Runs morvane-cli in a child process as the unprivileged user "nobody", so that permissions
// hold even when the tests run as the superuser. Returns its exit status and standard error.
CliResult RunCliAsNobody(const std::vector<std::string>& args) {
    int pipeEnds[2];
    // The pipe has to exist before the fork, so that parent and child hold the same one.
    if (::pipe(pipeEnds) != 0) {
        return {-1, "", "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        // The group goes first: once the user is given up, the process may no longer change its
        // group. A test run by an ordinary user cannot make these calls, and the child then
        // reports that text in place of a result.
        const bool dropped = ::setgid(65534) == 0 && ::setuid(65534) == 0;
        const CliResult result =
            dropped ? RunCli(args) : CliResult{-1, "", "cannot drop privileges"};
        // Only standard error and the exit status travel back. A short write exits with 99, so
        // that a cut message is not mistaken for the whole. The child leaves through _exit, which
        // skips the exit handlers and the unflushed output buffers it inherited from the test
        // process.
        const ssize_t written = ::write(pipeEnds[1], result.err.data(), result.err.size());
        ::_exit(written == static_cast<ssize_t>(result.err.size()) ? result.status : 99);
    }
    ::close(pipeEnds[1]);
    std::string err;
    char buffer[4096];
    // Reads until the end of the pipe, which comes only because the parent has closed its own
    // writing end. Reading must come before waitpid: a child with more to say than the pipe holds
    // would block in write, and the parent would wait for it forever.
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        err.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1. The middle field, standard
    // output, is left empty.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, "", err};
}

TEST(DestinationSafety, ASourceThatIsItsOwnDestinationIsLeftAsItWas) {
    const TempFolder folder;
    const std::string mine = folder.Write("mine.xmp", "my own Camera Raw preset");
    // Both flavours run on the same file, so the one check after the loop covers the two runs.
    for (const char* flavour : {"old", "modern"}) {
        const CliResult result =
            RunCli({"convert", "--flavour", flavour, "-o", folder.path(), mine});
        EXPECT_EQ(result.status, kExitSomeFailed);
        EXPECT_EQ(result.err, "morvane-cli: Not converted \"" + mine + "\": it is the file \"" +
                                  mine +
                                  "\" that its conversion would write\n"
                                  "Converted 0 of 1 preset, 1 failed.\n");
    }
    EXPECT_EQ(ReadFile(mine), "my own Camera Raw preset");
}

TEST(DestinationSafety, TwoSourcesForOneDestinationKeepTheFirstAndFailTheSecond) {
    const TempFolder in;
    const TempFolder out;
    in.MakeFolder("a");
    in.MakeFolder("b");
    const std::string first = in.Write("a/same.lrtemplate", "s = {\nExposure = 1,\n}\n");
    const std::string second = in.Write("b/same.lrtemplate", "s = {\nExposure = 2,\n}\n");
    // Differs from the first source only in the case of its extension. The extension is replaced
    // whatever its case, so this one leads to same.xmp as well.
    const std::string upper = in.Write("a/same.LRTEMPLATE", "s = {\nExposure = 3,\n}\n");
    const CliResult result =
        RunCli({"convert", "--flavour", "old", "-o", out.path(), first, second, upper});
    EXPECT_EQ(result.status, kExitSomeFailed);
    // Standard output lists the files written, and the exact comparison shows that same.xmp is
    // named once and not three times.
    EXPECT_EQ(result.out, out / "same.xmp\n");
    for (const auto& later : {second, upper}) {
        EXPECT_NE(result.err.find("Not converted \"" + later + "\": \"" + out / "same.xmp" +
                                  "\" was written from \"" + first + "\" in this run and is kept"),
                  std::string::npos)
            << result.err;
    }
    EXPECT_NE(result.err.find("Converted 1 of 3 presets, 2 failed."), std::string::npos);
    // The value tells which source the file came from. The old flavour is asked for because it
    // writes the number as the source has it; the default flavour puts a sign before a positive
    // Exposure.
    EXPECT_NE(ReadFile(out / "same.xmp").find("crs:Exposure=\"1\""), std::string::npos);
    // A later run replaces the file as asked: the guard holds within one run only.
    EXPECT_EQ(RunCli({"convert", "--flavour", "old", "-o", out.path(), second}).status,
              kExitSuccess);
    EXPECT_NE(ReadFile(out / "same.xmp").find("crs:Exposure=\"2\""), std::string::npos);
}

TEST(DestinationSafety, ALinkPlantedAtTheDestinationIsReplacedAndItsTargetLeftAlone) {
    const TempFolder home;
    const std::string bashrc = home.Write(".bashrc", "export PATH=/usr/bin\n");
    const std::string pack = home.MakeFolder("pack");
    home.Write("pack/Foo.lrtemplate", kPreset);
    // The link's target is relative to the folder the link is in, so from pack it leads to .bashrc
    // in home. Opening the destination for writing in the usual way would follow it and overwrite
    // that file.
    std::filesystem::create_symlink("../.bashrc", home / "pack/Foo.xmp");
    const CliResult result = RunCli({"convert", "--flavour", "old", "-o", pack, pack});
    EXPECT_EQ(result.status, kExitSuccess) << result.err;
    EXPECT_EQ(ReadFile(bashrc), "export PATH=/usr/bin\n");
    // Needed besides the check of the contents, because reading Foo.xmp through a remaining link
    // would also succeed.
    EXPECT_FALSE(std::filesystem::is_symlink(home / "pack/Foo.xmp"));
    EXPECT_NE(ReadFile(home / "pack/Foo.xmp").find("crs:Exposure=\"0.35\""), std::string::npos);
}

// A link planted inside the destination is not followed when a tree's folders are made there:
// the presets of that folder fail, naming it, and nothing is written where it leads.
TEST(DestinationSafety, ALinkPlantedAmongTheDestinationsFoldersIsNotFollowed) {
    const TempFolder home;
    home.MakeFolder("in");
    home.MakeFolder("in/a");
    home.MakeFolder("in/a/b");
    home.Write("in/a/b/w.lrtemplate", kPreset);
    home.Write("in/a/b/v.lrtemplate", kPreset);
    home.MakeFolder("in/c");
    home.Write("in/c/u.lrtemplate", kPreset);
    const std::string elsewhere = home.MakeFolder("elsewhere");
    const std::string destination = home.MakeFolder("out");
    // The link takes the place of the folder a, which the run needs in order to make a/b for two
    // of the three presets. The third goes to c and shows that the rest of the tree is still
    // converted.
    std::filesystem::create_symlink("../elsewhere", home / "out/a");
    const CliResult result = RunCli({"convert", "-r", "-o", destination, home / "in"});
    EXPECT_EQ(result.status, kExitSomeFailed);
    EXPECT_EQ(result.out, destination + "/c/u.xmp\n");
    // The message names the link itself and not the folder b below it: the run stops at the first
    // part of the path that is a link.
    EXPECT_NE(result.err.find("Cannot create file \"" + destination +
                              "/a\". A symbolic link, which is not followed"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("Converted 1 of 3 presets, 2 failed."), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(DestinationSafety, AReplacedPresetKeepsItsOwnerAndLosesSetIdBits) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only the superuser can replace another user's preset";
    }
    const TempFolder in;
    const TempFolder out;
    const std::string theirs = out.Write("p.xmp", "their preset");
    ASSERT_EQ(::chown(theirs.c_str(), 1234, 2345), 0);
    // Comes after chown, since a change of owner may clear the set-id bits. Of 06640, the 06000
    // part is setuid and setgid and must be gone after the conversion, while 0640 must remain.
    ASSERT_EQ(::chmod(theirs.c_str(), 06640), 0);
    EXPECT_EQ(RunCli({"convert", "-o", out.path(), in.Write("p.lrtemplate", kPreset)}).status,
              kExitSuccess);
    struct stat info {};
    ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 1234u);
    EXPECT_EQ(info.st_gid, 2345u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // Without this, a run that never touched the file would pass the checks of owner and mode as
    // well.
    EXPECT_NE(ReadFile(theirs), "their preset");
}

TEST(DestinationSafety, MissingAndUnreadableFoldersAreErrorsNamingThem) {
    const TempFolder in;
    const TempFolder out;
    const CliResult misspelt = RunCli({"convert", "-o", out.path(), in / "Presetz"});
    EXPECT_EQ(misspelt.status, kExitUsage);
    // Comparing the whole of standard error shows that the run ends here: no summary of converted
    // presets follows.
    EXPECT_EQ(misspelt.err, "morvane-cli: \"" + in / "Presetz" + "\" does not exist\n");
    // The file a.lrtemplate written here stays in the folder and is converted by the tree run at
    // the end of this test.
    const CliResult notAFolder =
        RunCli({"convert", "-o", in.Write("a.lrtemplate", kPreset), in.path()});
    EXPECT_EQ(notAFolder.status, kExitUsage);
    EXPECT_EQ(notAFolder.err, "morvane-cli: the destination folder \"" + in / "a.lrtemplate" +
                                  "\" is not a folder\n");
    // The preset goes in first, because the folder then loses all its permissions. The folder
    // above is opened to others with 0755, so that the refusal comes from locked and not from a
    // parent that the user nobody cannot pass.
    const std::string locked = in.MakeFolder("locked");
    in.Write("locked/x.lrtemplate", kPreset);
    ::chmod(in.path().c_str(), 0755);
    ::chmod(out.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0);
    const std::string reason = "Cannot open folder \"" + locked + "\". Permission denied\n";
    const CliResult convert = RunCliAsNobody({"convert", "-o", out.path(), locked});
    EXPECT_EQ(convert.status, kExitSomeFailed);
    EXPECT_EQ(convert.err, "morvane-cli: " + reason);
    // Listing and converting must report the same reason with the same status.
    const CliResult list = RunCliAsNobody({"list", locked});
    EXPECT_EQ(list.status, kExitSomeFailed);
    EXPECT_EQ(list.err, "morvane-cli: " + reason);
    EXPECT_TRUE(out.Names().empty());
    // Walking a tree, a subfolder that cannot be read fails alone; the rest converts.
    in.MakeFolder("open");
    in.Write("open/y.lrtemplate", kPreset);
    // Open to writing by others, because the user nobody has to create files here; out, with 0755,
    // would refuse them.
    const TempFolder anyone;
    ::chmod(anyone.path().c_str(), 0777);
    const CliResult tree = RunCliAsNobody({"convert", "-r", "-o", anyone.path(), in.path()});
    EXPECT_EQ(tree.status, kExitSomeFailed);
    EXPECT_NE(tree.err.find("morvane-cli: " + reason), std::string::npos) << tree.err;
    EXPECT_NE(tree.err.find("; 1 input could not be read.\n"), std::string::npos) << tree.err;
    // Only a.xmp and the folder open appear: no empty folder is made for the subfolder that could
    // not be read.
    EXPECT_EQ(anyone.Names(), (std::vector<std::string>{"a.xmp", "open"}));
    ::chmod(locked.c_str(), 0700);
}

// Output is meant to be read line by line, so a name with a line break is put in quotes with the
// break written as a backslash and n. Ordinary paths are printed bare, as the tests above expect.
TEST(DestinationSafety, PathsWithLineBreaksStayOnePerLine) {
    const TempFolder in;
    const TempFolder out;
    in.Write("two\nlines.lrtemplate", kPreset);
    const CliResult list = RunCli({"list", in.path()});
    EXPECT_EQ(list.out, "\"two\\nlines.lrtemplate\"\n");
    const CliResult convert = RunCli({"convert", "-o", out.path(), in.path()});
    EXPECT_EQ(convert.out, "\"" + out.path() + "/two\\nlines.xmp\"\n");
}

} // namespace
} // namespace morvane::cli
