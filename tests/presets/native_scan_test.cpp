// The folder scan through the system's own folder functions, its path style and its rules for
// names: the same tests run on POSIX systems and, cross-built, on Windows.
#include "engine/text/path.h"
#include "presets/preset_files.h"
#include "presets/preset_packs.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using Names = std::vector<std::string>;
constexpr PathStyle kNative = NativePathStyle();

// The paths of the presets found directly in `folder`.
Names PathsFound(const std::string& folder) {
    Names paths;
    for (const PresetInput& preset : GatherPresets({folder}, {CodePage::SingleByte()}).presets) {
        paths.push_back(preset.file);
    }
    return paths;
}

TEST(NativeScan, FindsPresetsInTheFolderOnlyWithoutRegardToCase) {
    const test::TempFolder temp;
    for (const char* name : {"A.lrtemplate", "B.LRTEMPLATE", "c.txt", "d.lrtemplate.bak"}) {
        temp.Write(name, "Exposure = 1,");
    }
    temp.MakeFolder("sub.lrtemplate");
    temp.Write(std::string("sub.lrtemplate") + FolderDelimiter() + "inner.lrtemplate", "");
    Names paths = PathsFound(temp.path());
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (Names{temp / "A.lrtemplate", temp / "B.LRTEMPLATE"}));
    EXPECT_TRUE(ListPresetNames(temp / "missing").empty());
}

// Names any script can spell, whatever the system's code page is (on Windows they travel as
// UTF-8 and reach the system through its wide functions): listed, joined and converted under
// their own names.
TEST(NativeScan, ListsAndConvertsPresetsWhateverScriptTheirNamesAreIn) {
    const test::TempFolder in;
    const test::TempFolder out;
    const Names names = {"Caf\xC3\xA9.lrtemplate", "\xE6\x9F\x94\xE5\x92\x8C.lrtemplate"};
    for (const auto& name : names) {
        in.Write(name, "Exposure = 0.35,\r\n");
    }
    Names listed = ListPresetNames(in.path());
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed, names);
    for (const auto& source : PathsFound(in.path())) {
        const std::string name = FileNameOf(source, kNative, FileNameCodePage());
        ConvertPresetFile(Output::New, source, DestinationFor(out.path(), name),
                          {.codePage = SystemCodePage()});
    }
    EXPECT_EQ(out.Names(), (Names{"Caf\xC3\xA9.xmp", "\xE6\x9F\x94\xE5\x92\x8C.xmp"}));
    EXPECT_NE(test::ReadFile(out / "\xE6\x9F\x94\xE5\x92\x8C.xmp").find("crs:Exposure=\"0.35\""),
              std::string::npos);
}

} // namespace
} // namespace morvane
