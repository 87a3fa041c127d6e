/*
 * Checks which files in a folder count as presets, in what order and under what paths they are
 * listed, and when two spellings of a zip member's name are the same. The folder tests create real
 * entries in a temporary folder, then ask ListPresetNames for bare names or GatherPresets, through
 * PathsFound, for paths. Expected order comes from reading the folder directly with the POSIX
 * calls. The zip test needs no files and compares pairs of names.
 */
#include "platform/file_errors.h"
#include "presets/preset_packs.h"
#include "presets/zip_stored_names.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {
namespace {

using Names = std::vector<std::string>;

// The paths of the presets found directly in `folder`.
Names PathsFound(const std::string& folder) {
    Names paths;
    // The loop binds to a data member of the result, which keeps a returned temporary alive until
    // the loop ends.
    for (const PresetInput& preset : GatherPresets({folder}, {CodePage::SingleByte()}).presets) {
        paths.push_back(preset.file);
    }
    return paths;
}

// The names of a folder's entries in the order the system enumerates them.
std::vector<std::string> EnumerationOrder(const std::string& folder) {
    std::vector<std::string> names;
    DIR* stream = ::opendir(folder.c_str());
    while (const dirent* entry = ::readdir(stream)) {
        // The name is copied at once because the next readdir may overwrite the entry. The entries
        // "." and ".." are included, so callers have to filter.
        names.emplace_back(entry->d_name);
    }
    ::closedir(stream);
    return names;
}

TEST(FolderPresets, MatchesTheExtensionWithoutRegardToCase) {
    const test::TempFolder temp;
    for (const char* name : {"A.lrtemplate", "B.LRTEMPLATE", "C.LrTemplate", "D.lrtemplate.bak",
                             "E.xmp", "lrtemplate", ".hidden.lrtemplate", "x.lrtemplatex"}) {
        temp.Write(name, "");
    }
    // A folder with the right extension is not a preset and must be missing from the result.
    temp.MakeFolder("F.lrtemplate");
    Names paths = PathsFound(temp.path());
    // Enumeration order is up to the file system, so the paths are sorted before comparing; "."
    // sorts ahead of the letters.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (Names{temp / ".hidden.lrtemplate", temp / "A.lrtemplate",
                            temp / "B.LRTEMPLATE", temp / "C.LrTemplate"}));
}

TEST(FolderPresets, KeepsTheFileSystemsOrder) {
    const test::TempFolder temp;
    for (int i = 0; i < 40; ++i) {
        temp.Write("preset " + std::to_string(i) + ".lrtemplate", "");
        temp.Write("other " + std::to_string(i) + ".txt", "");
    }
    Names expected;
    // The expected list keeps the order of enumeration and is not sorted, so a listing that sorts
    // by name would fail wherever the two orders differ.
    for (const auto& name : EnumerationOrder(temp.path())) {
        if (name.ends_with(".lrtemplate")) {
            expected.push_back(name);
        }
    }
    EXPECT_EQ(ListPresetNames(temp.path()), expected);
}

TEST(FolderPresets, UsesTheFolderTextAsTyped) {
    const test::TempFolder temp;
    temp.Write("a.lrtemplate", "");
    const std::string typed = temp.path() + "/";
    // The slash already typed is kept and no second one is added before the name.
    EXPECT_EQ(PathsFound(typed), Names{temp.path() + "/a.lrtemplate"});
    EXPECT_EQ(ListPresetNames(typed), Names{"a.lrtemplate"});
}

TEST(FolderPresets, ListsNamesThatAreNotValidInTheLocale) {
    const test::TempFolder temp;
    const std::string gbkName = "\xC5\xAF\xC9\xAB.lrtemplate"; // "warm colour" in GBK
    temp.Write(gbkName, "Exposure = 1,");
    // The name has to come back byte for byte, with no conversion on the way.
    EXPECT_EQ(ListPresetNames(temp.path()), Names{gbkName});
}

TEST(FolderPresets, NeverSearchesSubfolders) {
    const test::TempFolder temp;
    temp.MakeFolder("sub");
    temp.Write("sub/inner.lrtemplate", "");
    ::symlink(temp.path().c_str(), (temp / "loop.lrtemplate").c_str());
    temp.Write("top.lrtemplate", "");
    ::symlink((temp / "top.lrtemplate").c_str(), (temp / "link.lrtemplate").c_str());
    // loop.lrtemplate has the extension but leads back to the folder, so it is left out, while
    // link.lrtemplate leads to a file and counts. What a link points to decides, not the link
    // itself.
    Names names = ListPresetNames(temp.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (Names{"link.lrtemplate", "top.lrtemplate"}));
}

TEST(ListPresetNames, IsEmptyForAnythingButAReadableFolder) {
    const test::TempFolder temp;
    const std::string file = temp.Write("file.lrtemplate", "");
    EXPECT_TRUE(ListPresetNames(temp / "missing").empty());
    EXPECT_TRUE(ListPresetNames(file).empty());
    EXPECT_TRUE(ListPresetNames("").empty());
    // The superuser can read a folder whatever its mode, so the locked case would not hold for it.
    if (::geteuid() != 0) {
        const std::string locked = temp.MakeFolder("locked");
        temp.Write("locked/x.lrtemplate", "");
        ::chmod(locked.c_str(), 0);
        EXPECT_TRUE(ListPresetNames(locked).empty());
    }
}

// A zip's stored name replaces the archive library's only where it is plainly the same name in
// another Unicode form: never a name of other letters, folders or punctuation.
TEST(ZipStoredNames, StandInOnlyForTheSameNameInAnotherForm) {
    // An "e" followed by CC 81, the combining acute accent, and the single character C3 A9 both
    // spell "é", so the first pair matches. A lost letter, another folder, an extra path level or
    // a longer extension makes the names differ.
    const struct {
        std::string stored;
        std::string given;
        bool same;
    } cases[] = {
        {"Pack/Cafe\xCC\x81.lrtemplate", "Pack/Caf\xC3\xA9.lrtemplate", true},
        {"Pack/Caf\xC3\xA9.lrtemplate", "Pack/Caf\xC3\xA9.lrtemplate", true},
        {"Pack/Cafe.lrtemplate", "Pack/Cafe.lrtemplate", true},
        {"Pack/Cafe.lrtemplate", "Pack/Caf.lrtemplate", false},
        {"Pack/Cafe\xCC\x81.lrtemplate", "Other/Caf\xC3\xA9.lrtemplate", false},
        {"Pack/Cafe\xCC\x81/x.lrtemplate", "Pack/Caf\xC3\xA9.lrtemplate", false},
        {"../Cafe\xCC\x81.lrtemplate", "Caf\xC3\xA9.lrtemplate", false},
        {"Pack/Cafe\xCC\x81.lrtemplate.txt", "Pack/Caf\xC3\xA9.lrtemplate", false},
    };
    for (const auto& [stored, given, same] : cases) {
        EXPECT_EQ(SameMemberName(stored, given), same) << stored << " / " << given;
    }
}

} // namespace
} // namespace morvane
