// The folder scan through the system's own folder functions, its path style and its code
// page: the same tests run on POSIX systems and, cross-built, on Windows.
#include "engine/text/path.h"
#include "presets/preset_files.h"
#include "presets/preset_scan.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using Names = std::vector<std::string>;
const CodePage kSystem = SystemCodePage();
constexpr PathStyle kNative = NativePathStyle();

TEST(NativeScan, FindsPresetsInTheFolderOnlyWithoutRegardToCase) {
    const test::TempFolder temp;
    for (const char* name : {"A.lrtemplate", "B.LRTEMPLATE", "c.txt", "d.lrtemplate.bak"}) {
        temp.Write(name, "Exposure = 1,");
    }
    temp.MakeFolder("sub.lrtemplate");
    temp.Write(std::string("sub.lrtemplate") + FolderDelimiter() + "inner.lrtemplate", "");
    Names paths = FindFilesByExt(temp.path(), kPresetPattern, kNative, kSystem);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (Names{temp / "A.lrtemplate", temp / "B.LRTEMPLATE"}));
    EXPECT_TRUE(ListPresetNames(temp / "missing", kNative, kSystem).empty());
}

// A Simplified Chinese name whose second character ends in the byte of "\" (81 5C), in the
// system's code page: listed, joined and converted without being cut at that byte.
TEST(NativeScan, ListsAndConvertsPresetsWithChineseNames) {
    if (!kSystem.IsDoubleByte()) {
        GTEST_SKIP() << "the system code page is single-byte";
    }
    const test::TempFolder in;
    const test::TempFolder out;
    const std::string name = "\xC5\xAF\x81\\.lrtemplate";
    in.Write(name, "Exposure = 0.35,\r\n");
    ASSERT_EQ(ListPresetNames(in.path(), kNative, kSystem), Names{name});
    const std::string source = FindFilesByExt(in.path(), kPresetPattern, kNative, kSystem).at(0);
    EXPECT_EQ(FileNameOf(source, kNative, kSystem), name);
    const std::string destination =
        DestinationFor(out.path(), FileNameOf(source, kNative, kSystem), kSystem);
    ConvertPresetFile(Output::New, source, destination, {.codePage = kSystem});
    EXPECT_EQ(ListPresetNames(out.path(), kNative, kSystem), Names{});
    EXPECT_NE(test::ReadFile(out / "\xC5\xAF\x81\\.xmp").find("crs:Exposure=\"0.35\""),
              std::string::npos);
}

} // namespace
} // namespace morvane
