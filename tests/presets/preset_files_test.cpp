// Reading and writing whole files, and converting one preset file into another.
#include "engine/text/path.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/preset_files.h"
#include "support/system_reasons.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdexcept>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

// The content is a string with a fixed set of awkward bytes, an empty string and a block of
// several mebibytes; each must come back the same length and byte for byte.
TEST(WholeFiles, RoundTripEveryByte) {
    const test::TempFolder temp;
    // The explicit length 7 is needed: built from the literal alone, the string would end at the
    // zero byte and hold only the first four bytes.
    const std::string bytes("a\r\nb\0\n\xFF", 7);
    WriteWholeFile(temp / "out.txt", bytes);
    EXPECT_EQ(ReadWholeFile(temp / "out.txt").View(), bytes);
    WriteWholeFile(temp / "empty.txt", "");
    EXPECT_EQ(ReadWholeFile(temp / "empty.txt").View(), "");
    // Large enough to be read into large pages where the system has them.
    std::string large(std::size_t{9} << 20, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // The pattern repeats every 251 bytes, which divides no page size. A 4096-byte page starts
        // 80 steps further into it than the page before, so a page that is swapped, repeated or
        // shifted shows up.
        large[i] = static_cast<char>(i * 131 % 251);
    }
    WriteWholeFile(temp / "large.lrtemplate", large);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 9 MiB each.
    EXPECT_TRUE(ReadWholeFile(temp / "large.lrtemplate").View() == large);
}

// Content made as it is written: pieces in order, and a failure halfway leaves what was there,
// for a new name as for a replaced file.
TEST(WholeFiles, ContentMadeAsItIsWrittenIsAllOrNothing) {
    const test::TempFolder temp;
    const auto pieces = [](bool failHalfway) {
        // The flag is captured by value because the returned writer runs after this call, and its
        // parameter, are gone.
        return [failHalfway](const auto& write) {
            write("first ");
            write(std::string(300000, 'x'));
            // By now 300006 bytes have been handed over, so the failure comes after real content
            // and not before the first write.
            if (failHalfway) {
                throw std::runtime_error("made no further");
            }
            write(" last");
        };
    };
    WriteWholeFile(temp / "new.xmp", pieces(false));
    EXPECT_EQ(test::ReadFile(temp / "new.xmp"), "first " + std::string(300000, 'x') + " last");
    const std::string kept = temp.Write("kept.xmp", "previous preset");
    // The first name replaces an existing file, the second would create one; both must pass the
    // writer's own exception on to the caller.
    for (const std::string& name : {kept, temp / "never.xmp"}) {
        EXPECT_THROW(WriteWholeFile(name, pieces(true)), std::runtime_error);
    }
    EXPECT_EQ(test::ReadFile(kept), "previous preset");
    // Neither never.xmp nor any working file may remain beside the two finished ones.
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"kept.xmp", "new.xmp"}));
}

// A file's content is made once, whether its name is free or taken; a new file takes the first
// free name it is offered and never replaces anything.
TEST(WholeFiles, ContentIsMadeOnceAndANewFileReplacesNothing) {
    const test::TempFolder temp;
    int made = 0;
    // The counter is captured by reference, so calls made through a copy of this content are
    // counted too.
    const FileContent content = [&made](const auto& write) {
        ++made;
        write("new preset");
    };
    const std::string taken = temp.Write("taken.xmp", "previous preset");
    WriteWholeFile(taken, content);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(test::ReadFile(taken), "new preset");

    temp.Write("a.xmp", "mine");
    temp.Write("a (2).xmp", "mine too");
    const std::vector<std::string> offered = {temp / "a.xmp", temp / "a (2).xmp",
                                              temp / "a (3).xmp"};
    // Attempts 0, 1 and 2 offer the three names in order. From attempt 3 on the empty string says
    // there are no more, which makes WriteNewFile give up and return no value.
    const auto candidates = [&offered](std::size_t attempt) {
        return attempt < offered.size() ? offered[attempt] : std::string();
    };
    // The replacement above already counted one call, so the count starts again for the new file.
    made = 0;
    const std::optional<WrittenFile> written = WriteNewFile(candidates, content);
    // ASSERT leaves the test here if there is no result, before the lines below dereference it.
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(made, 1);
    EXPECT_EQ(written->path, temp / "a (3).xmp");
    EXPECT_EQ(written->identity, IdentityOfFile(temp / "a (3).xmp"));
    EXPECT_EQ(test::ReadFile(temp / "a.xmp"), "mine");
    EXPECT_EQ(test::ReadFile(temp / "a (2).xmp"), "mine too");
    EXPECT_EQ(test::ReadFile(temp / "a (3).xmp"), "new preset");
    // Every name taken: nothing written, nothing left behind.
    EXPECT_FALSE(WriteNewFile(candidates, content).has_value());
    EXPECT_EQ(temp.Names(),
              (std::vector<std::string>{"a (2).xmp", "a (3).xmp", "a.xmp", "taken.xmp"}));
}

TEST(ReadWholeFile, ReportsTheFullPathAndTheSystemReason) {
    const test::TempFolder temp;
    temp.MakeFolder("sub");
    try {
        // The path goes through an existing subfolder and back out, while the message must show it
        // with the ".." resolved.
        ReadWholeFile(temp / "sub/../missing.lrtemplate");
        FAIL() << "no error";
    } catch (const FileOpenError& error) {
        // The / operator binds tighter than +, so the path is joined first and then placed between
        // the quotes.
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + temp / "missing.lrtemplate" +
                                                 "\". " + test::MissingFileReason());
    }
    // On POSIX systems a folder can be opened for reading, so a successful open alone does not
    // prove that the path is a file.
    EXPECT_THROW(ReadWholeFile(temp / "sub"), FileOpenError);
}

TEST(WriteWholeFile, ReportsAFileThatCannotBeCreated) {
    const test::TempFolder temp;
    try {
        WriteWholeFile(JoinPath(temp / "missing", "out.xmp"), "x");
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        const std::string message = error.what();
        const std::string path = JoinPath(temp / "missing", "out.xmp");
        // The comparison ends at the closing quote of the path; the system's reason after it is
        // not checked here.
        EXPECT_EQ(message.substr(0, message.rfind('"') + 1), "Cannot create file \"" + path + "\"");
    }
}

TEST(WriteWholeFile, LeavesAFolderOfTheSameNameAlone) {
    const test::TempFolder temp;
    temp.MakeFolder("out.xmp");
    try {
        WriteWholeFile(temp / "out.xmp", "x");
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + temp / "out.xmp" + "\". " +
                                                 test::FolderInTheWayReason());
    }
    // The folder is still there, and no partly written file was left next to it.
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"out.xmp"});
}

#ifndef _WIN32
// Permissions and file-size limits as POSIX systems have them.
TEST(WriteWholeFile, LeavesAReadOnlyFileAsItWas) {
    // Permission bits do not hold the superuser back, so the write would succeed and the test
    // would fail for no good reason.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write to read-only files";
    }
    const test::TempFolder temp;
    const std::string file = temp.Write("out.xmp", "old");
    ::chmod(file.c_str(), 0444);
    try {
        // Renaming a finished file over this one would need write permission on the folder only.
        // The refusal therefore depends on the file's own permissions being respected.
        WriteWholeFile(file, "new\r\n");
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + file + "\". Permission denied");
    }
    EXPECT_EQ(test::ReadFile(file), "old");
}

TEST(WriteWholeFile, ReplacesAnExistingFileAndItsPermissionsStay) {
    const test::TempFolder temp;
    // The old text has 25 bytes and the new one 5, so a file overwritten without being shortened
    // would show its old tail.
    const std::string file = temp.Write("out.xmp", "a much longer old content");
    ::chmod(file.c_str(), 0640);
    WriteWholeFile(file, "new\r\n");
    EXPECT_EQ(test::ReadFile(file), "new\r\n");
    struct stat info {};
    ::stat(file.c_str(), &info);
    // The mask drops the file type bits that st_mode also holds. A file created afresh under the
    // common umask 022 would typically have 0644, not 0640.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"out.xmp"});
}

// Lowers the largest file this process may write, as a full disk would, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
        // ignored, the write fails with an error instead, so this must come before the limit is
        // lowered.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        // Only the soft limit changes. The hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored before the signal handler, so the signal is never back in force while
    // the low limit still applies.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

// Written whole, or in pieces of which the later ones are written on a second thread.
TEST(WriteWholeFile, AShortWriteKeepsTheExistingFileAndLeavesNoPartialFile) {
    const test::TempFolder temp;
    const std::string file = temp.Write("out.xmp", "previous preset");
    const std::string big(1000000, 'x');
    const FileContent whole = [&](const auto& write) { write(big); };
    const FileContent inPieces = [&](const auto& write) {
        // This makes 1000 calls of 1000 bytes each; the first 300 fit within the limit set below.
        for (std::size_t at = 0; at < big.size(); at += 1000) {
            write(std::string_view(big).substr(at, 1000));
        }
    };
    for (const FileContent& content : {whole, inPieces}) {
        // The limit holds for the whole process, other threads included. Declared inside the loop,
        // it is lifted after each turn and before the file is read back.
        const FileSizeLimit limit(300000);
        try {
            WriteWholeFile(file, content);
            ADD_FAILURE() << "no error";
        } catch (const StreamWriteError& error) {
            EXPECT_EQ(std::string(error.what()), "Stream write error");
        }
    }
    EXPECT_EQ(test::ReadFile(file), "previous preset");
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"out.xmp"});
}

#endif

TEST(StripSystemText, DropsTrailingBlanksControlsAndPeriods) {
    EXPECT_EQ(StripSystemText("The system cannot find the file specified.\r\n"),
              "The system cannot find the file specified");
    // Blanks and periods are dropped in any mix from the end: tab, space, period, space, period.
    // Periods inside the text stay, as in "v1.2 ok", and a text of nothing else becomes empty.
    EXPECT_EQ(StripSystemText("Access is denied. . \t"), "Access is denied");
    EXPECT_EQ(StripSystemText("v1.2 ok"), "v1.2 ok");
    EXPECT_EQ(StripSystemText(" ."), "");
}

// Each way a conversion between files can fail writes nothing and names the file.
TEST(ConvertPresetFile, AFailureNamesTheFileAndWritesNothing) {
    const test::TempFolder temp;
    const std::string bad = temp.Write("bad.lrtemplate", "s = {\n  a = \n}");
    const std::string good = temp.Write("good.lrtemplate", "Exposure = 1,");
    const ConversionOptions options{.codePage = CodePage::SingleByte()};
    const struct {
        Output output;
        std::string source;
        std::string destination;
        std::string message;
    } cases[] = {
        {Output::Old, temp / "gone.lrtemplate", temp / "gone.xmp",
         "Cannot open file \"" + temp / "gone.lrtemplate" + "\". " + test::MissingFileReason()},
        {Output::Modern, bad, temp / "bad.xmp",
         "Cannot read preset \"" + bad + "\". line 3, column 1: unexpected '}'"},
        {Output::New, good, JoinPath(temp / "no", "good.xmp"),
         "Cannot create file \"" + JoinPath(temp / "no", "good.xmp") + "\""},
    };
    for (const auto& c : cases) {
        try {
            ConvertPresetFile(c.output, c.source, c.destination, options);
            // ADD_FAILURE records the failure and lets the remaining cases run, where FAIL would
            // leave the test.
            ADD_FAILURE() << "no error for " << c.source;
        } catch (const FileError& error) {
            // Only the beginning is compared, as long as the expected message, so the last case
            // can leave out the system's reason. Catching FileError covers open, read and create
            // failures alike.
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
    EXPECT_EQ(temp.Names(), (std::vector<std::string>{"bad.lrtemplate", "good.lrtemplate"}));
}

TEST(ConvertPresetFile, WritesTheOutputAndNamesAnUntitledPresetAfterItsFile) {
    const test::TempFolder temp;
    // The preset has no title, so the name expected in the output can only come from the file name
    // without its extension.
    const std::string source =
        temp.Write("My Look.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    const ConversionReport report =
        ConvertPresetFile(Output::Modern, source, temp / "out.xmp",
                          {.codePage = CodePage::SingleByte(), .wantReport = true});
    EXPECT_EQ(report.carried, std::vector<std::string>{"Exposure"});
    EXPECT_NE(test::ReadFile(temp / "out.xmp").find(">My Look</rdf:li>"), std::string::npos);
    // Only the last extension is replaced, whatever its case: "a.b.LRTEMPLATE" keeps "a.b" and
    // gains ".xmp".
    EXPECT_EQ(DestinationFor("out", "a.b.LRTEMPLATE"), JoinPath("out", "a.b.xmp"));
}

// A preset a Chinese tool wrote in GBK reads as Chinese, in every flavour, when the code page
// is Chinese; UTF-8 is kept as it is, and without the Chinese code page GBK is not guessed.
TEST(ConvertPresetFile, ReadsAGbkPresetAsChineseWithTheChineseCodePage) {
    const test::TempFolder temp;
    const auto preset = [](std::string_view title, std::string_view profile) {
        return "s = {\n\ttitle = \"" + std::string(title) +
               "\",\n\tvalue = {\n\t\tsettings = {\n\t\t\tCameraProfile = \"" +
               std::string(profile) + "\",\n\t\t\tExposure = 0.5,\n\t\t},\n\t},\n}\n";
    };
    // 柔和胶片·暖 and 相机标准 in GBK.
    const std::string gbk =
        temp.Write("gbk.lrtemplate", preset("\xC8\xE1\xBA\xCD\xBD\xBA\xC6\xAC\xA1\xA4\xC5\xAF",
                                            "\xCF\xE0\xBB\xFA\xB1\xEA\xD7\xBC"));
    const std::string utf8 = temp.Write("utf8.lrtemplate", preset("柔和胶片·暖", "相机标准"));
    for (const Output output : {Output::Old, Output::New, Output::Modern}) {
        SCOPED_TRACE(static_cast<int>(output));
        for (const std::string& source : {gbk, utf8}) {
            // Every turn writes to the same out.xmp, so each conversion replaces the output of the
            // one before.
            ConvertPresetFile(output, source, temp / "out.xmp",
                              {.codePage = CodePage::Chinese936()});
            const std::string written = test::ReadFile(temp / "out.xmp");
            EXPECT_NE(written.find("相机标准"), std::string::npos) << source;
            // The title is checked in the Modern output alone; the profile name is checked in all
            // three.
            if (output == Output::Modern) {
                EXPECT_NE(written.find(">柔和胶片·暖<"), std::string::npos) << source;
            }
        }
        // The same GBK bytes read one by one must not yield the Chinese profile name.
        ConvertPresetFile(output, gbk, temp / "out.xmp", {.codePage = CodePage::SingleByte()});
        EXPECT_EQ(test::ReadFile(temp / "out.xmp").find("相机标准"), std::string::npos);
    }
}

TEST(FolderExists, IsTrueForFoldersOnly) {
    const test::TempFolder temp;
    temp.Write("file.txt", "x");
    EXPECT_TRUE(FolderExists(temp.path()));
    // A trailing delimiter still names the same folder.
    EXPECT_TRUE(FolderExists(temp.path() + FolderDelimiter()));
    EXPECT_FALSE(FolderExists(temp / "file.txt"));
    EXPECT_FALSE(FolderExists(temp / "missing"));
    EXPECT_FALSE(FolderExists(""));
}

} // namespace
} // namespace morvane
