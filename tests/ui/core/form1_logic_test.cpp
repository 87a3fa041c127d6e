// The window's commands through its toolkit-free logic, with a view that records what it is
// told and boxes that record what they show.
#include "support/fake_dialogs.h"
#include "support/temp_folder.h"
#include "ui/core/folder_memory.h"
#include "ui/core/form1_logic.h"
#include "ui/core/form_view.h"
#include "ui/core/window_placement.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <thread>

namespace morvane {
namespace {

using Calls = std::vector<std::string>;
using Names = std::vector<std::string>;

const std::string kConvertedOne = "info: 转换完成";
const std::string kConvertedAll = "info: 转换全部完成";
const std::string kNoDestination = "info: 不存在目标目录（未装ACR或不在缺省目录）";
const std::string kNoSource = "info: 无源文件（lrtemplate文件）";

// The boxes and the list as a toolkit would hold them: a change of the source box's text runs
// Edit1Change, as the views do.
class FakeView : public FormView {
public:
    Form1Logic* logic = nullptr;
    std::string source = "Edit1";
    std::string destination = "Edit2";
    Names listed;
    std::string hint;
    int selected = -1;
    int screenWidth = 1920;
    std::pair<int, int> movedTo{-1, -1};
    // What the batches showed: each begun with its total, the progress lines, each ended.
    Calls batches;
    bool batchRunning = false;

    std::string SourceFolderText() const override { return source; }
    std::string DestinationFolderText() const override { return destination; }
    void SetSourceFolderText(const std::string& text) override {
        if (text != source) {
            source = text;
            logic->Handle(&Form1Logic::Edit1Change);
        }
    }
    void SetDestinationFolderText(const std::string& text) override { destination = text; }
    void ShowPresetNames(const Names& names) override {
        listed = names;
        selected = -1;
    }
    void ShowListHint(const std::string& text) override { hint = text; }
    int SelectedRow() const override { return selected; }
    int ScreenWidth() const override { return screenWidth; }
    int WindowWidth() const override { return 947; }
    void MoveWindow(int left, int top) override { movedTo = {left, top}; }
    void BeginBatch(std::size_t total) override {
        batches.push_back(std::string("begin ").append(std::to_string(total)));
        batchRunning = true;
    }
    void ShowBatchProgress(std::size_t done, std::size_t total, const std::string&) override {
        const std::string line = std::to_string(done).append("/").append(std::to_string(total));
        if (batches.back() != line) {
            batches.push_back(line);
        }
    }
    void EndBatch() override {
        batches.emplace_back("end");
        batchRunning = false;
    }

    void Select(const std::string& name) {
        selected = static_cast<int>(std::find(listed.begin(), listed.end(), name) - listed.begin());
    }
};

std::size_t LineCount(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

class Form1LogicTest : public testing::Test {
protected:
    test::TempFolder source;
    test::TempFolder destination;
    test::FakeDialogs dialogs;
    FakeView view;
    std::unique_ptr<Form1Logic> logic;

    // Creates and shows the window on the two temporary folders.
    void Start(FolderDefaults defaults = {}) {
        if (defaults.source.empty()) {
            defaults = {source.path(), destination.path()};
        }
        logic = std::make_unique<Form1Logic>(view, dialogs, defaults);
        view.logic = logic.get();
        logic->Handle(&Form1Logic::FormCreate);
        logic->Handle(&Form1Logic::FormShow);
    }
    // Runs a handler; a batch it begins runs to its end, ticked as a view ticks it.
    void Run(Form1Logic::Handler handler) {
        logic->Handle(handler);
        while (view.batchRunning) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            logic->Handle(&Form1Logic::BatchTick);
        }
    }
};

// The folders a start shows: the last ones, else the usual ones; a folder the program is
// started with goes in the upper box, anything else given is no folder to show.
TEST(FoldersToShow, LastFoldersElseDefaultsAndAFolderFromTheCommandLine) {
    struct Memory : FolderMemory {
        std::optional<FolderDefaults> kept;
        std::optional<FolderDefaults> Recall() const override { return kept; }
        void Remember(const FolderDefaults& folders) override { kept = folders; }
    } memory;
    const test::TempFolder given;
    EXPECT_EQ(FoldersToShow(memory).source, DefaultFolders().source);
    memory.Remember({"/last/presets", "/last/out"});
    EXPECT_EQ(FoldersToShow(memory).source, "/last/presets");
    const FolderDefaults withFolder = FoldersToShow(memory, {given.path()});
    EXPECT_EQ(withFolder.source, given.path());
    EXPECT_EQ(withFolder.destination, "/last/out");
    for (const std::vector<std::string>& others : {std::vector<std::string>{given / "none"},
                                                   {given.Write("a.lrtemplate", "")},
                                                   {given.path(), given.path()}}) {
        EXPECT_EQ(FoldersToShow(memory, others).source, "/last/presets");
    }
}

// At 144 dots per inch on a 1280 x 1024 screen (a 40-pixel task bar) the window is drawn at
// the largest resolution that fits; where it fits, at the screen's own.
TEST(WindowPlacement, TheWindowFitsTheWorkAreaAtAnyResolution) {
    EXPECT_EQ(DpiThatFits(144, 931, 705, 16, 39, 1280, 984), 128);
    EXPECT_LE(705 * DpiThatFits(144, 931, 705, 16, 39, 1280, 984) / 96 + 39, 984);
    EXPECT_EQ(DpiThatFits(144, 931, 705, 16, 39, 2560, 1400), 144);
    EXPECT_EQ(DpiThatFits(96, 931, 705, 16, 39, 1920, 1040), 96);
    EXPECT_EQ(DpiThatFits(96, 931, 705, 16, 39, 800, 560), 70);
    EXPECT_EQ(DpiThatFits(96, 931, 705, 16, 39, 200, 100), 48);
    // The system's fonts come for the screen's resolution: drawn lower, they shrink with the
    // window (the 18-pixel message font of 144 dpi drawn at 128, and at 96).
    EXPECT_EQ(FontHeightAt(-18, 144, 128), -16);
    EXPECT_EQ(FontHeightAt(-18, 144, 96), -12);
    EXPECT_EQ(FontHeightAt(-18, 144, 144), -18);
    EXPECT_EQ(FontHeightAt(17, 144, 106), 13);
    // The Qt window is shrunk instead, by the same measure.
    EXPECT_EQ(ScaleThatFits(931, 705, 16, 39, 1920, 1040), 1);
    EXPECT_NEAR(ScaleThatFits(931, 705, 16, 39, 853, 682), 0.899, 0.001);
    EXPECT_EQ(ScaleThatFits(931, 705, 16, 39, 200, 100), 0.5);
}

TEST(WindowPlacement, CentresAndClampsAtTheLeftEdge) {
    EXPECT_EQ(CentredLeft(1920, 947), 486);
    EXPECT_EQ(CentredLeft(1024, 947), 38);
    EXPECT_EQ(CentredLeft(948, 947), 0);
    EXPECT_EQ(CentredLeft(800, 947), 0);
}

TEST_F(Form1LogicTest, CreatePlacesTheWindowAndShowFillsTheBoxesAndTheListOnce) {
    source.Write("Warm.lrtemplate", "");
    source.Write("notes.txt", "");
    view.screenWidth = 1024;
    Start();
    EXPECT_EQ(view.movedTo, (std::pair{38, 0}));
    EXPECT_EQ(view.source, source.path());
    EXPECT_EQ(view.destination, destination.path());
    EXPECT_EQ(view.listed, Names{"Warm.lrtemplate"});
    view.destination = "typed";
    Run(&Form1Logic::FormShow);
    EXPECT_EQ(view.destination, "typed");
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1LogicTest, MissingDefaultFolderGivesAnEmptyListAndNoMessage) {
    Start({source / "nope", destination.path()});
    EXPECT_TRUE(view.listed.empty());
    EXPECT_TRUE(view.hint.empty());
    EXPECT_TRUE(dialogs.calls.empty());
}

// A folder typed or chosen whose presets all sit in its subfolders says so inside its empty
// list; one with presets of its own, or none anywhere, says nothing. A tree too wide to look
// through at each keystroke gives the count it found as a least.
TEST_F(Form1LogicTest, AnEmptyListOfAPackFolderSaysWhereItsPresetsAre) {
    source.MakeFolder("Pack");
    source.MakeFolder("Pack/Warm");
    source.MakeFolder("Pack/Warm/Deeper");
    source.Write("Pack/Warm/Sun.lrtemplate", "Exposure = 1,");
    source.Write("Pack/Warm/Deeper/Dusk.lrtemplate", "Exposure = 1,");
    source.MakeFolder("Empty");
    source.MakeFolder("Empty/Nothing");
    source.MakeFolder("Wide");
    for (int i = 0; i < 100; ++i) {
        const std::string folder = "Wide/" + std::to_string(i);
        source.MakeFolder(folder);
        source.Write(folder + "/p.lrtemplate", "Exposure = 1,");
    }
    Start({source / "Empty", destination.path()});
    EXPECT_TRUE(view.hint.empty());
    view.SetSourceFolderText("\"" + (source / "Pack") + "\"");
    EXPECT_TRUE(view.listed.empty());
    EXPECT_EQ(view.hint, "此文件夹本身没有预设，其子文件夹中有 2 个。把此文件夹拖到本窗口，"
                         "即可连同子文件夹全部转换为当前版 ACR 预设（保留全部设置）。");
    view.SetSourceFolderText(source / "Pack/Warm");
    EXPECT_EQ(view.listed, Names{"Sun.lrtemplate"});
    EXPECT_TRUE(view.hint.empty());
    view.SetSourceFolderText(source / "Wide");
    EXPECT_TRUE(view.hint.starts_with("此文件夹本身没有预设，其子文件夹中至少有 64 个。"))
        << view.hint;
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1LogicTest, DoubleClickConvertsTheSelectedPresetForOlderCameraRaw) {
    source.Write("Warm.lrtemplate", "Exposure = 0.35,\r\nProcessVersion = \"6.7\",\r\n");
    source.Write("Other.lrtemplate", "");
    Start();
    view.Select("Warm.lrtemplate");
    Run(&Form1Logic::ListBox1DblClick);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_EQ(destination.Names(), Names{"Warm.xmp"});
    const std::string written = test::ReadFile(destination / "Warm.xmp");
    EXPECT_EQ(LineCount(written), 178U);
    EXPECT_NE(written.find("   crs:ProcessVersion=\"6.7\"\r\n"), std::string::npos);
    EXPECT_NE(written.find("   crs:Exposure=\"0.35\"\r\n"), std::string::npos);
}

TEST_F(Form1LogicTest, DoubleClickWithoutASelectionFailsWithTheListIndexError) {
    source.Write("a.lrtemplate", "");
    Start();
    Run(&Form1Logic::ListBox1DblClick);
    EXPECT_EQ(dialogs.calls, Calls{"error: List index out of bounds (-1)"});
    EXPECT_TRUE(destination.Names().empty());
}

TEST_F(Form1LogicTest, BatchButtonsConvertTheWholeListInTheirFlavour) {
    for (const char* name : {"a.lrtemplate", "b.LRTEMPLATE", "c.lrtemplate"}) {
        source.Write(name, "Exposure = 1,");
    }
    Start();
    for (const auto& [button, lineCount] :
         {std::pair{&Form1Logic::BitBtn1Click, 178U}, std::pair{&Form1Logic::BitBtn5Click, 93U}}) {
        dialogs.calls.clear();
        Run(button);
        EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
        EXPECT_EQ(destination.Names(), (Names{"a.xmp", "b.xmp", "c.xmp"}));
        EXPECT_EQ(LineCount(test::ReadFile(destination / "b.xmp")), lineCount);
    }
    // Each ran off the window's thread, shown from its start to its end.
    EXPECT_EQ(std::count(view.batches.begin(), view.batches.end(), "begin 3"), 2);
    EXPECT_EQ(std::count(view.batches.begin(), view.batches.end(), "3/3"), 2);
    EXPECT_EQ(view.batches.back(), "end");
}

// Cancel stops a batch between presets: what was written stays, whole, and nothing else is;
// the box says how many were converted.
TEST_F(Form1LogicTest, CancelStopsABatchBetweenPresets) {
    for (int i = 0; i < 400; ++i) {
        source.Write(std::to_string(i).append(".lrtemplate"), "Exposure = 1,");
    }
    Start();
    logic->Handle(&Form1Logic::BitBtn5Click);
    ASSERT_TRUE(logic->BatchRunning());
    logic->Handle(&Form1Logic::CancelBatchClick);
    Run(&Form1Logic::BatchTick);
    const Names written = destination.Names();
    EXPECT_LT(written.size(), 400U);
    ASSERT_EQ(dialogs.calls.size(), 1U);
    EXPECT_EQ(dialogs.calls[0], std::string("info: 转换已取消：已转换 ")
                                    .append(std::to_string(written.size()))
                                    .append(" / 400 个，其余未转换"));
    for (const auto& name : written) {
        EXPECT_EQ(LineCount(test::ReadFile(destination / name)), 93U) << name;
    }
    // A tick after the end, or a Cancel with no batch, does nothing.
    Run(&Form1Logic::CancelBatchClick);
    EXPECT_EQ(dialogs.calls.size(), 1U);
}

// The batch that keeps every setting offers to make a missing destination folder (the
// template batches say it is missing, as they always have); a folder no program opens is
// said so.
TEST_F(Form1LogicTest, TheBatchKeepingEverySettingOffersToMakeItsFolder) {
    source.Write("a.lrtemplate", "s = { value = { settings = { Exposure = 1 } } }");
    Start();
    const std::string missing = destination / "new";
    view.destination = missing;
    const std::string question = "question: 不存在目标目录：" + missing + "\n是否创建该目录？";
    Run(&Form1Logic::ModernAllClick);
    EXPECT_EQ(dialogs.calls, Calls{question});
    EXPECT_TRUE(destination.Names().empty());
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls.back(), kNoDestination);

    dialogs.calls.clear();
    dialogs.questionAnswer = true;
    dialogs.openFolderAnswer = true;
    dialogs.folderOpens = false;
    Run(&Form1Logic::ModernAllClick);
    ASSERT_EQ(dialogs.calls.size(), 4U) << testing::PrintToString(dialogs.calls);
    EXPECT_EQ(dialogs.calls[0], question);
    EXPECT_EQ(dialogs.calls[3], "error: 没有可以打开文件夹的程序：" + missing);
    EXPECT_EQ(destination.Names(), Names{"new"});
}

// A cancelled batch that keeps every setting says it was cancelled, with its counts, and
// never that it finished.
TEST_F(Form1LogicTest, ACancelledBatchNeverSaysItFinished) {
    for (int i = 0; i < 400; ++i) {
        source.Write(std::to_string(i).append(".lrtemplate"),
                     "s = { value = { settings = { Exposure = 1 } } }");
    }
    Start();
    logic->Handle(&Form1Logic::ModernAllClick);
    logic->Handle(&Form1Logic::CancelBatchClick);
    Run(&Form1Logic::BatchTick);
    ASSERT_EQ(dialogs.calls.size(), 1U);
    EXPECT_TRUE(dialogs.calls[0].starts_with("report: 转换已取消：已转换 ")) << dialogs.calls[0];
    EXPECT_EQ(dialogs.calls[0].find("全部完成"), std::string::npos) << dialogs.calls[0];
}

// A path pasted with the quotes Explorer's "copy as path" gives, or with blanks around it, is
// the folder inside them.
TEST_F(Form1LogicTest, AQuotedOrPaddedFolderIsTheFolderInside) {
    source.Write("a.lrtemplate", "Exposure = 1,");
    Start({"elsewhere", destination.path()});
    view.SetSourceFolderText("  \"" + source.path() + "\" ");
    EXPECT_EQ(view.listed, Names{"a.lrtemplate"});
    view.destination = "\"" + destination.path() + "\"";
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
    EXPECT_EQ(destination.Names(), Names{"a.xmp"});
}

TEST_F(Form1LogicTest, CommandsCheckTheListFirstAndThenTheDestination) {
    Start();
    view.destination = destination / "missing";
    Run(&Form1Logic::BitBtn1Click);
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls, (Calls{kNoSource, kNoSource}));

    source.Write("a.lrtemplate", "");
    Run(&Form1Logic::RefreshPresetList);
    dialogs.calls.clear();
    Run(&Form1Logic::BitBtn1Click);
    Run(&Form1Logic::BitBtn5Click);
    view.selected = 0;
    Run(&Form1Logic::ListBox1DblClick);
    view.destination.clear();
    Run(&Form1Logic::BitBtn1Click);
    EXPECT_EQ(dialogs.calls,
              (Calls{kNoDestination, kNoDestination, kNoDestination, kNoDestination}));
    EXPECT_TRUE(destination.Names().empty());
}

// Where the program chose the destination itself (no Camera Raw folder on the system), the
// first batch that needs it makes it; a folder the user typed is never made.
TEST_F(Form1LogicTest, TheProgramsOwnDefaultDestinationIsMadeWhenABatchNeedsIt) {
    source.Write("a.lrtemplate", "Exposure = 1,");
    Start({source.path(), destination / "Camera Raw presets", true});
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
    EXPECT_EQ(test::ReadFile(destination / "Camera Raw presets/a.xmp").empty(), false);
    dialogs.calls.clear();
    view.destination = destination / "typed";
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls, Calls{kNoDestination});
}

TEST_F(Form1LogicTest, AFailureStopsTheBatchAndKeepsWhatWasWritten) {
    for (const char* name : {"a.lrtemplate", "b.lrtemplate", "c.lrtemplate"}) {
        source.Write(name, "");
    }
    Start();
    const Names listed = view.listed;
    std::remove((source / listed[1]).c_str());
    Run(&Form1Logic::BitBtn5Click);
    ASSERT_EQ(dialogs.calls.size(), 1U);
    EXPECT_EQ(
        dialogs.calls[0].rfind("error: Cannot open file \"" + (source / listed[1]) + "\". ", 0), 0U)
        << dialogs.calls[0];
    EXPECT_EQ(dialogs.calls[0].back(), '.');
    EXPECT_EQ(destination.Names(), Names{listed[0].substr(0, listed[0].find('.')) + ".xmp"});
    EXPECT_EQ(view.batches.front(), "begin 3");
    EXPECT_EQ(view.batches.back(), "end");
    // The window goes on working.
    source.Write(listed[1], "");
    dialogs.calls.clear();
    Run(&Form1Logic::BitBtn5Click);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
}

// A folder dropped alone fills the upper box; presets, folders and archives dropped are
// converted keeping every setting into the lower box's folder, trees and archives into folders
// of their names, past what fails; the closing box names what failed and was passed over.
TEST_F(Form1LogicTest, DroppedPresetsFoldersAndArchivesAreConvertedKeepingEverySetting) {
    const test::TempFolder dropped;
    dropped.Write("Warm.lrtemplate", "s = { value = { settings = { Temperature = 5500 } } }");
    dropped.Write("broken.lrtemplate", "s = { value = ");
    dropped.Write("._Warm.lrtemplate", "resource fork");
    dropped.MakeFolder("Tree");
    dropped.MakeFolder("Tree/Inner");
    dropped.Write("Tree/Inner/Deep.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    Start();
    // A folder that holds presets of its own, dropped alone, fills the upper box.
    view.logic->Drop({dropped.path()});
    EXPECT_EQ(view.source, dropped.path());
    EXPECT_TRUE(dialogs.calls.empty());

    std::vector<std::string> paths = {dropped / "Warm.lrtemplate", dropped / "broken.lrtemplate",
                                      dropped / "._Warm.lrtemplate", dropped / "Tree"};
#ifndef _WIN32
    dropped.MakeFolder("pack/Film");
    dropped.Write("pack/Film/Grain.lrtemplate",
                  "s = { value = { settings = { GrainAmount = 9 } } }");
    const std::string archive = dropped / "Film Pack.tar";
    ASSERT_EQ(
        std::system(("tar -C '" + dropped.path() + "/pack' -cf '" + archive + "' Film").c_str()),
        0);
    paths.push_back(archive);
#endif
    logic->Drop(paths);
    Run(&Form1Logic::BatchTick);
    ASSERT_EQ(dialogs.calls.size(), 1U);
    const std::string& box = dialogs.calls[0];
#ifndef _WIN32
    EXPECT_EQ(
        box.rfind("report: 转换全部完成：转换 3 个，跳过 1 个（不是修改照片预设），失败 1 个\n", 0),
        0U)
        << box;
    EXPECT_TRUE(test::ReadFile(destination / "Film/Grain.xmp").find("crs:GrainAmount=\"9\"") !=
                std::string::npos);
#else
    EXPECT_EQ(
        box.rfind("report: 转换全部完成：转换 2 个，跳过 1 个（不是修改照片预设），失败 1 个\n", 0),
        0U)
        << box;
#endif
    // The reasons in Chinese, the paths as they are.
    EXPECT_NE(box.find("跳过：" + (dropped / "._Warm.lrtemplate") + "：macOS 的资源文件，不是预设"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("失败：无法读取预设“" + (dropped / "broken.lrtemplate") + "”"),
              std::string::npos)
        << box;
    // Written as the command line writes them: the group is the folder that holds each.
    const std::string warm = test::ReadFile(destination / "Warm.xmp");
    EXPECT_NE(warm.find("crs:Temperature=\"5500\""), std::string::npos);
    const std::string deep = test::ReadFile(destination / "Inner/Deep.xmp");
    EXPECT_NE(deep.find("<rdf:li xml:lang=\"x-default\">Inner</rdf:li>"), std::string::npos);
}

// Dropped, two presets of one name in two folders go flat into the lower box's folder: the
// first is written, the second refused and named in the closing box, as on the command line;
// a file without a Lua table is passed over.
TEST_F(Form1LogicTest, DroppedPresetsOfOneNameKeepTheFirstAndNameTheSecond) {
    const test::TempFolder dropped;
    dropped.MakeFolder("a");
    dropped.MakeFolder("b");
    // Paths as the system gives them.
#ifdef _WIN32
    const std::string in = "\\";
#else
    const std::string in = "/";
#endif
    const std::string first = dropped.Write(
        "a" + in + "Warm.lrtemplate", "s = { value = { settings = { Temperature = 5500 } } }");
    const std::string second = dropped.Write(
        "b" + in + "Warm.lrtemplate", "s = { value = { settings = { Temperature = 3000 } } }");
    const std::string lines = dropped.Write("a" + in + "lines.lrtemplate", "Exposure = 1,");
    Start();
    logic->Drop({first, second, lines});
    Run(&Form1Logic::BatchTick);
    ASSERT_EQ(dialogs.calls.size(), 1U);
    const std::string& box = dialogs.calls[0];
    EXPECT_TRUE(box.starts_with(
        "report: 转换全部完成：转换 1 个，跳过 1 个（不是修改照片预设），失败 1 个\n"))
        << box;
    EXPECT_NE(box.find("失败：未转换“" + second + "”：“" + (destination / "Warm.xmp") +
                       "”本次已由“" + first + "”写出，予以保留"),
              std::string::npos)
        << box;
    EXPECT_NE(box.find("跳过：" + lines + "：开头没有 Lua 表：不是预设"), std::string::npos) << box;
    EXPECT_NE(test::ReadFile(destination / "Warm.xmp").find("crs:Temperature=\"5500\""),
              std::string::npos);
    EXPECT_EQ(destination.Names(), Names{"Warm.xmp"});
}

// A drop during a batch is converted once the batch is over, with a closing box of its own;
// a pack folder dropped alone (its presets all in subfolders) is converted as a tree.
TEST_F(Form1LogicTest, NothingDroppedIsLost) {
    for (int i = 0; i < 200; ++i) {
        source.Write(std::to_string(i).append(".lrtemplate"), "Exposure = 1,");
    }
    const test::TempFolder dropped;
    dropped.MakeFolder("Pack");
    dropped.MakeFolder("Pack/Warm");
    dropped.Write("Pack/Warm/Sun.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    dropped.Write("Late.lrtemplate", "s = { value = { settings = { Dehaze = 9 } } }");
    Start();
    logic->Handle(&Form1Logic::BitBtn5Click);
    ASSERT_TRUE(logic->BatchRunning());
    logic->Drop({dropped / "Late.lrtemplate"});
    Run(&Form1Logic::BatchTick);
    // The template batch's box, then the dropped preset's, once its own batch was run.
    while (view.batchRunning || logic->BatchRunning()) {
        Run(&Form1Logic::BatchTick);
    }
    ASSERT_EQ(dialogs.calls.size(), 2U) << testing::PrintToString(dialogs.calls);
    EXPECT_EQ(dialogs.calls[0], kConvertedAll);
    EXPECT_TRUE(dialogs.calls[1].starts_with("report: 转换全部完成：转换 1 个"))
        << dialogs.calls[1];
    EXPECT_NE(test::ReadFile(destination / "Late.xmp").find("Dehaze"), std::string::npos);

    dialogs.calls.clear();
    logic->Drop({dropped / "Pack"});
    Run(&Form1Logic::BatchTick);
    EXPECT_NE(view.source, dropped / "Pack");
    EXPECT_NE(test::ReadFile(destination / "Warm/Sun.xmp").find("Dehaze"), std::string::npos);
}

// Closing the window during a batch stops it after the preset in hand: what was written is
// whole, nothing else is, and no temporary file is left.
TEST_F(Form1LogicTest, ClosingTheWindowStopsABatchAndLeavesOnlyWholeFiles) {
    for (int i = 0; i < 400; ++i) {
        source.Write(std::to_string(i).append(".lrtemplate"), "Exposure = 1,");
    }
    Start();
    logic->Handle(&Form1Logic::BitBtn5Click);
    ASSERT_TRUE(logic->BatchRunning());
    logic->Handle(&Form1Logic::FormClose);
    EXPECT_FALSE(logic->BatchRunning());
    EXPECT_FALSE(view.batchRunning);
    const Names written = destination.Names();
    EXPECT_LT(written.size(), 400U);
    for (const auto& name : written) {
        ASSERT_TRUE(name.ends_with(".xmp")) << name;
        EXPECT_EQ(LineCount(test::ReadFile(destination / name)), 93U) << name;
    }
    // Nothing more is written once it is closed, and no box is shown.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(destination.Names(), written);
    EXPECT_TRUE(dialogs.calls.empty());
}

TEST_F(Form1LogicTest, TheListMenuConvertsKeepingEverySetting) {
    source.Write("a.lrtemplate", "s = { value = { settings = { Shadows2012 = 50 } } }");
    source.Write("b.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }");
    source.Write("print.lrtemplate", "s = { type = \"Print\", value = {} }");
    Start();
    view.Select("a.lrtemplate");
    Run(&Form1Logic::ModernSelectedClick);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedOne});
    EXPECT_NE(test::ReadFile(destination / "a.xmp").find("crs:Shadows2012=\"+50\""),
              std::string::npos);

    // The print template is passed over and a broken preset fails, and the batch goes on past
    // both; the closing box gives the counts, names each with its reason and offers to open the
    // destination folder.
    source.Write("ab-broken.lrtemplate", "s = { value = { settings = { Exposure = } } }");
    Run(&Form1Logic::RefreshPresetList);
    dialogs.calls.clear();
    dialogs.openFolderAnswer = true;
    Run(&Form1Logic::ModernAllClick);
    ASSERT_EQ(dialogs.calls.size(), 2u) << dialogs.calls[0];
    const std::string report = dialogs.calls[0];
    EXPECT_TRUE(report.starts_with(
        "report: 转换全部完成：转换 2 个，跳过 1 个（不是修改照片预设），失败 1 个\n"))
        << report;
    EXPECT_NE(report.find("\n失败：无法读取预设“" + (source / "ab-broken.lrtemplate")),
              std::string::npos)
        << report;
    EXPECT_NE(
        report.find("\n跳过：" + (source / "print.lrtemplate") + "：Print 模板，不是修改照片预设"),
        std::string::npos)
        << report;
    EXPECT_EQ(dialogs.calls[1], "open: " + destination.path());
    EXPECT_EQ(destination.Names(), (Names{"a.xmp", "b.xmp"}));
    // Listed under the folder's name, as the command line lists them.
    const std::string folderName = source.path().substr(source.path().find_last_of("/\\") + 1);
    for (const char* name : {"a.xmp", "b.xmp"}) {
        EXPECT_NE(test::ReadFile(destination / name).find(">" + folderName + "</rdf:li>"),
                  std::string::npos)
            << name;
    }

    // Chosen alone, it is passed over with its reason.
    dialogs.calls.clear();
    view.Select("print.lrtemplate");
    Run(&Form1Logic::ModernSelectedClick);
    EXPECT_EQ(dialogs.calls,
              Calls{"info: 不是修改照片预设，未转换：" + (source / "print.lrtemplate") +
                    ": a Print template, not a develop preset"});
}

TEST_F(Form1LogicTest, FolderButtonsFillTheBoxesAndCancelEmptiesThem) {
    const test::TempFolder chosen;
    chosen.Write("z.lrtemplate", "");
    Start();
    dialogs.folderAnswers = {chosen.path(), chosen.path(), ""};
    Run(&Form1Logic::BitBtn3Click);
    EXPECT_EQ(view.source, chosen.path());
    EXPECT_EQ(view.listed, Names{"z.lrtemplate"});
    Run(&Form1Logic::BitBtn4Click);
    EXPECT_EQ(view.destination, chosen.path());
    Run(&Form1Logic::BitBtn3Click);
    EXPECT_EQ(view.source, "");
    EXPECT_TRUE(view.listed.empty());
    EXPECT_EQ(dialogs.calls,
              (Calls{"choose: 请选择Lrtemplate文件目录", "choose: 请选择存放ACR预设文件目录",
                     "choose: 请选择Lrtemplate文件目录"}));
    // Each picker starts where its box points.
    EXPECT_EQ(dialogs.startFolders, (Names{source.path(), destination.path(), chosen.path()}));
}

// Names in any script on every system; on POSIX systems also names that are no valid text,
// which keep their bytes.
TEST_F(Form1LogicTest, PresetsConvertUnderTheirOwnNames) {
    Names names = {"\xE6\x9F\x94\xE5\x92\x8C.lrtemplate", "Caf\xC3\xA9.lrtemplate"};
#ifndef _WIN32
    names.push_back("\xC5\xAF\xC9\xAB.lrtemplate");
#endif
    for (const auto& name : names) {
        source.Write(name, "Exposure = 1,");
    }
    Start();
    Run(&Form1Logic::BitBtn1Click);
    EXPECT_EQ(dialogs.calls, Calls{kConvertedAll});
    Names expected;
    for (const auto& name : names) {
        expected.push_back(name.substr(0, name.find('.')) + ".xmp");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(destination.Names(), expected);
}

} // namespace
} // namespace morvane
