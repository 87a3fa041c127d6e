// The folder scan through the system's own folder functions, its path style and its code
// page: the same tests run on POSIX systems and, cross-built, on Windows.
#include "discovery/preset_scan.h"
#include "engine/conversion.h"
#include "engine/path.h"
#include "platform/files.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(NativeScan, FindsPresetsInTheFolderOnlyWithoutRegardToCase) {
    const test::TempFolder temp;
    for (const char* name : {"A.lrtemplate", "B.LRTEMPLATE", "c.txt", "d.lrtemplate.bak"}) {
        temp.Write(name, "Exposure = 1,");
    }
    temp.MakeFolder("sub.lrtemplate");
    temp.Write(std::string("sub.lrtemplate") + FolderDelimiter() + "inner.lrtemplate", "");
    LineList paths = FindFilesByExt(temp.path(), kPresetPattern);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (LineList{temp / "A.lrtemplate", temp / "B.LRTEMPLATE"}));
    EXPECT_TRUE(ListPresetNames(temp / "missing").empty());
}

// A Simplified Chinese name whose second character ends in the byte of "\" (81 5C), in the
// system's code page: listed, joined and converted without being cut at that byte.
TEST(NativeScan, ListsAndConvertsPresetsWithChineseNames) {
    if (!CodePage::System().IsDoubleByte()) {
        GTEST_SKIP() << "the system code page is single-byte";
    }
    const test::TempFolder in;
    const test::TempFolder out;
    const std::string name = "\xC5\xAF\x81\\.lrtemplate";
    WriteWholeFile(JoinPath(in.path(), name), "Exposure = 0.35,\r\n");
    const LineList names = ListPresetNames(in.path());
    ASSERT_EQ(names, LineList{name});
    const std::string source = FindFilesByExt(in.path(), kPresetPattern).at(0);
    EXPECT_EQ(FileNameOf(source), name);
    const std::string destination = JoinPath(out.path(), ChangeExt(FileNameOf(source), ".xmp"));
    ConvertPreset(Flavour::New, source, destination, CodePage::System());
    EXPECT_EQ(ListPresetNames(out.path()), LineList{});
    EXPECT_NE(
        ReadWholeFile(JoinPath(out.path(), "\xC5\xAF\x81\\.xmp")).find("crs:Exposure=\"0.35\""),
        std::string::npos);
}

} // namespace
} // namespace morvane
