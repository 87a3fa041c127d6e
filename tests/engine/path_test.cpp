/*
 * Checks how a path is split into extension and file name, how its extension is swapped, and how a
 * folder and a name are joined. The path style decides which bytes are delimiters, and the code
 * page decides which bytes are characters of their own and which are the second half of one.
 */
#include "engine/text/path.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

const CodePage kBytes = CodePage::SingleByte();
const CodePage kChinese = CodePage::Chinese936();

struct PathCase {
    PathStyle style;
    std::string path;
    std::string ext;
    std::string xmp;
    std::string name;
};

// In Windows style both the backslash and the colon end a folder, but the slash does not; in Posix
// style only the slash does. A dot counts only after the last delimiter, so "dir.d\file" has no
// extension and gets ".xmp" appended.
TEST(PathPrimitives, FollowTheLastDelimiterOfEachStyle) {
    const PathStyle win = PathStyle::Windows;
    const PathStyle posix = PathStyle::Posix;
    const PathCase cases[] = {
        {win, "Warm.lrtemplate", ".lrtemplate", "Warm.xmp", "Warm.lrtemplate"},
        {win, "a.b.lrtemplate", ".lrtemplate", "a.b.xmp", "a.b.lrtemplate"},
        {win, "noext", "", "noext.xmp", "noext"},
        {win, "X.LRTEMPLATE", ".LRTEMPLATE", "X.xmp", "X.LRTEMPLATE"},
        {win, "dir.d\\file", "", "dir.d\\file.xmp", "file"},
        {win, "C:file.txt", ".txt", "C:file.xmp", "file.txt"},
        {win, "C:.x", ".x", "C:.xmp", ".x"},
        {win, "a/b.c", ".c", "a/b.xmp", "a/b.c"},
        {win, "folder\\", "", "folder\\.xmp", ""},
        {win, "", "", ".xmp", ""},
        {posix, "dir.d/file", "", "dir.d/file.xmp", "file"},
        {posix, "/p/Warm.lrtemplate", ".lrtemplate", "/p/Warm.xmp", "Warm.lrtemplate"},
        {posix, "a\\b.c", ".c", "a\\b.xmp", "a\\b.c"},
        {posix, "C:x", "", "C:x.xmp", "C:x"},
        {posix, "dir/.hidden", ".hidden", "dir/.xmp", ".hidden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtOf(c.path, c.style, kBytes), c.ext);
        EXPECT_EQ(ChangeExt(c.path, ".xmp", c.style, kBytes), c.xmp);
        EXPECT_EQ(FileNameOf(c.path, c.style, kBytes), c.name);
    }
}

TEST(PathPrimitives, SkipDelimiterBytesInsideTwoByteCharacters) {
    // 0x5C ("\") as the second byte of a Chinese character is no folder delimiter there.
    const std::string name = "a\\\x81\\b";
    // 0x81 takes the following backslash with it, so the last delimiter is the one after "a". Read
    // bytewise, the second backslash is the last delimiter, leaving "b".
    EXPECT_EQ(FileNameOf(name, PathStyle::Windows, kChinese), "\x81\\b");
    EXPECT_EQ(FileNameOf(name, PathStyle::Windows, kBytes), "b");
    const std::string dotted = "x.\x81.y";
    // The same holds for a dot after 0x81: the extension starts at the first dot, and the swap
    // replaces everything from there.
    EXPECT_EQ(ExtOf(dotted, PathStyle::Windows, kChinese), ".\x81.y");
    EXPECT_EQ(ChangeExt(dotted, ".xmp", PathStyle::Windows, kChinese), "x.xmp");
    EXPECT_EQ(ExtOf(dotted, PathStyle::Windows, kBytes), ".y");
}

TEST(JoinPath, AddsOneDelimiterUnlessThereIsOne) {
    EXPECT_EQ(JoinPath("C:\\p", "a", PathStyle::Windows), "C:\\p\\a");
    EXPECT_EQ(JoinPath("C:\\p\\", "a", PathStyle::Windows), "C:\\p\\a");
    EXPECT_EQ(JoinPath("/p", "a", PathStyle::Posix), "/p/a");
    EXPECT_EQ(JoinPath("/p/", "a", PathStyle::Posix), "/p/a");
    // An empty folder gets its delimiter too, which makes the result a path from the root.
    EXPECT_EQ(JoinPath("", "a", PathStyle::Posix), "/a");
}

} // namespace
} // namespace morvane
