#include "engine/line_list.h"
#include "engine/path.h"
#include "platform/file_errors.h"
#include "support/system_reasons.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace morvane {
namespace {

using namespace std::string_literals;

TEST(SplitLines, EndsLinesAtCrLfCrLfAndStopsAtNul) {
    const struct {
        std::string bytes;
        LineList expected;
    } cases[] = {
        {"a\r\nb\n\rc", {"a", "b", "", "c"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\r\n", {""}},
        {"", {}},
        {"last", {"last"}},
        {"a\r\nb\0c\r\nd"s, {"a", "b"}},
        {"\0a"s, {}},
        {"\xEF\xBB\xBFs = {\r\n", {"\xEF\xBB\xBFs = {"}},
        {"x\r\r\n", {"x", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SplitLines(c.bytes), c.expected);
    }
}

TEST(JoinLines, EndsEveryLineWithCrLf) {
    EXPECT_EQ(JoinLines({"a", "b", "", "c"}), "a\r\nb\r\n\r\nc\r\n");
    EXPECT_EQ(JoinLines({}), "");
    EXPECT_EQ(JoinLines({""}), "\r\n");
}

TEST(LoadAndSaveLines, RoundTripThroughFiles) {
    const test::TempFolder temp;
    const std::string source = temp.Write("in.txt", "a\r\nb\n\rc");
    const LineList lines = LoadLines(source);
    EXPECT_EQ(lines, (LineList{"a", "b", "", "c"}));
    SaveLines(lines, temp / "out.txt");
    EXPECT_EQ(test::ReadFile(temp / "out.txt"), "a\r\nb\r\n\r\nc\r\n");

    SaveLines({}, temp / "empty.txt");
    EXPECT_EQ(test::ReadFile(temp / "empty.txt"), "");
    EXPECT_TRUE(LoadLines(temp / "empty.txt").empty());
}

TEST(LoadLines, ReportsTheFullPathAndTheSystemReason) {
    const test::TempFolder temp;
    temp.MakeFolder("sub");
    try {
        LoadLines(temp / "sub/../missing.lrtemplate");
        FAIL() << "no error";
    } catch (const FileOpenError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + temp / "missing.lrtemplate" +
                                                 "\". " + test::MissingFileReason());
    }
    EXPECT_THROW(LoadLines(temp / "sub"), FileOpenError);
}

TEST(SaveLines, ReportsAFileThatCannotBeCreated) {
    const test::TempFolder temp;
    try {
        SaveLines({"x"}, JoinPath(temp / "missing", "out.xmp"));
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        const std::string message = error.what();
        const std::string path = JoinPath(temp / "missing", "out.xmp");
        EXPECT_EQ(message.substr(0, message.rfind('"') + 1), "Cannot create file \"" + path + "\"");
    }
}

TEST(SaveLines, LeavesAFolderOfTheSameNameAlone) {
    const test::TempFolder temp;
    temp.MakeFolder("out.xmp");
    try {
        SaveLines({"x"}, temp / "out.xmp");
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot create file \"" + temp / "out.xmp" + "\". " +
                                                 test::FolderInTheWayReason());
    }
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"out.xmp"});
}

#ifndef _WIN32
// Permissions and file-size limits as POSIX systems have them.
TEST(SaveLines, LeavesAReadOnlyFileAsItWas) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write to read-only files";
    }
    const test::TempFolder temp;
    const std::string file = temp.Write("out.xmp", "old");
    ::chmod(file.c_str(), 0444);
    try {
        SaveLines({"new"}, file);
        FAIL() << "no error";
    } catch (const FileCreateError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot create file \"" + file + "\". Permission denied");
    }
    EXPECT_EQ(test::ReadFile(file), "old");
}

TEST(SaveLines, ReplacesAnExistingFileAndItsPermissionsStay) {
    const test::TempFolder temp;
    const std::string file = temp.Write("out.xmp", "a much longer old content");
    ::chmod(file.c_str(), 0640);
    SaveLines({"new"}, file);
    EXPECT_EQ(test::ReadFile(file), "new\r\n");
    struct stat info {};
    ::stat(file.c_str(), &info);
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    EXPECT_EQ(temp.Names(), std::vector<std::string>{"out.xmp"});
}

// Lowers the largest file this process may write, as a full disk would, for one scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST(SaveLines, AShortWriteKeepsTheExistingFileAndLeavesNoPartialFile) {
    const test::TempFolder temp;
    const std::string file = temp.Write("out.xmp", "previous preset");
    const LineList big(1000, std::string(100, 'x'));
    {
        const FileSizeLimit limit(4096);
        try {
            SaveLines(big, file);
            FAIL() << "no error";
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
    EXPECT_EQ(StripSystemText("Access is denied. . \t"), "Access is denied");
    EXPECT_EQ(StripSystemText("v1.2 ok"), "v1.2 ok");
    EXPECT_EQ(StripSystemText(" ."), "");
}

} // namespace
} // namespace morvane
