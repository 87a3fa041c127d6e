// The one batch every front end converts through: what it does with each kind of file under
// the window's and the command line's rules, two presets for one name, a dry run against the
// run it stands for, stopping, and a destination whose folders are swapped for links while it
// writes.
#include "platform/files.h"
#include "presets/preset_batch.h"
#include "support/temp_folder.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace morvane {
namespace {

using test::ReadFile;
using test::TempFolder;

const char* const kTable = "s = { value = { settings = { Exposure = 0.35 } } }";

// What the listener heard of each preset, by the preset's name.
struct HeardResult {
    std::string name;
    Outcome outcome;
    std::string reason;
    std::string destination;
    bool operator==(const HeardResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const HeardResult& heard) {
    return out << heard.name << " " << static_cast<int>(heard.outcome) << " (" << heard.reason
               << ") " << heard.destination;
}

class Recorder : public BatchListener {
public:
    // Stops the batch once this many presets were heard.
    std::size_t stopAfter = SIZE_MAX;
    std::vector<HeardResult> heard;

    bool StopWanted() override { return heard.size() >= stopAfter; }
    void Heard(const PresetResult& result) override {
        heard.push_back({result.preset.name, result.outcome, result.reason, result.destination});
    }
};

PresetInput FileInput(const std::string& path, const std::string& relativeFolder = {}) {
    PresetInput preset;
    preset.shown = path;
    preset.file = path;
    preset.name = path.substr(path.find_last_of("/\\") + 1);
    preset.relativeFolder = relativeFolder;
    preset.group = "Group";
    return preset;
}

// Each kind of file, under the rules of the window's template commands (every file converted
// line by line, stopping at the first failure) and of everything else (what is no develop
// preset passed over, going on past failures).
TEST(PresetBatch, EachKindOfFileUnderEachFrontEndsRules) {
    const TempFolder in;
    const std::vector<PresetInput> presets = {
        FileInput(in.Write("table.lrtemplate", kTable)),
        FileInput(in.Write("lines.lrtemplate", "Exposure = 1,\r\n")),
        FileInput(in.Write("print.lrtemplate", "s = { type = \"Print\", value = {} }")),
        FileInput(in.Write("._table.lrtemplate", "resource fork")),
        FileInput(in / "gone.lrtemplate"),
        FileInput(in.Write("after.lrtemplate", kTable)),
    };
    const std::string kResource = "a macOS resource file, not a preset";
    const std::string kNoTable = "no Lua table at its start: not a preset";
    const std::string kPrint = "a Print template, not a develop preset";
    const struct {
        BatchPolicy policy;
        std::vector<Outcome> outcomes;
        std::vector<std::string> reasons;
    } cases[] = {
        {{.output = Output::Old, .stopAtFirstFailure = true, .convertEveryFile = true},
         {Outcome::Converted, Outcome::Converted, Outcome::Converted, Outcome::Skipped,
          Outcome::Failed},
         {"", "", "", kResource, "Cannot open file"}},
        {{.output = Output::New},
         {Outcome::Converted, Outcome::Skipped, Outcome::Skipped, Outcome::Skipped, Outcome::Failed,
          Outcome::Converted},
         {"", kNoTable, kPrint, kResource, "Cannot open file", ""}},
        {{.output = Output::Modern},
         {Outcome::Converted, Outcome::Skipped, Outcome::Skipped, Outcome::Skipped, Outcome::Failed,
          Outcome::Converted},
         {"", kNoTable, kPrint, kResource, "Cannot open file", ""}},
    };
    for (const auto& [policyCase, outcomes, reasons] : cases) {
        const TempFolder out;
        BatchPolicy policy = policyCase;
        policy.destinationFolder = out.path();
        SCOPED_TRACE(static_cast<int>(policy.output));
        Recorder recorder;
        const BatchCounts counts = RunBatch(presets, policy, recorder);
        ASSERT_EQ(recorder.heard.size(), outcomes.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            EXPECT_EQ(recorder.heard[i].outcome, outcomes[i]) << recorder.heard[i];
            EXPECT_TRUE(recorder.heard[i].reason.starts_with(reasons[i])) << recorder.heard[i];
        }
        EXPECT_EQ(counts.stopped, policy.stopAtFirstFailure);
        EXPECT_EQ(counts.converted + counts.skipped + counts.failed, outcomes.size());
    }
}

// Two presets of one name in two folders, written flat into one folder: the first is written,
// the second refused naming both, in a dry run as in the run it stands for; with names of their
// own, both are written.
TEST(PresetBatch, TwoPresetsForOneNameKeepTheFirstInADryRunAsInTheRun) {
    const TempFolder in;
    in.MakeFolder("a");
    in.MakeFolder("b");
    const std::vector<PresetInput> presets = {
        FileInput(in.Write("a/Warm.lrtemplate", kTable)),
        FileInput(in.Write("b/Warm.lrtemplate", "s = { value = { settings = { Dehaze = 5 } } }")),
    };
    for (const Existing existing : {Existing::Replace, Existing::Skip, Existing::Rename}) {
        SCOPED_TRACE(static_cast<int>(existing));
        std::vector<std::vector<HeardResult>> runs;
        const TempFolder out;
        for (const bool dryRun : {true, false}) {
            Recorder recorder;
            RunBatch(presets,
                     {.destinationFolder = out.path(), .existing = existing, .dryRun = dryRun},
                     recorder);
            runs.push_back(recorder.heard);
        }
        EXPECT_EQ(runs[0], runs[1]);
        const std::vector<HeardResult>& run = runs[1];
        ASSERT_EQ(run.size(), 2U);
        EXPECT_EQ(run[0],
                  (HeardResult{"Warm.lrtemplate", Outcome::Converted, "", out / "Warm.xmp"}));
        if (existing == Existing::Rename) {
            EXPECT_EQ(run[1].outcome, Outcome::Converted);
            EXPECT_EQ(run[1].destination, out / "Warm (2).xmp");
        } else {
            EXPECT_EQ(run[1].outcome, Outcome::Failed);
            EXPECT_EQ(run[1].reason, "Not converted \"" + (in / "b/Warm.lrtemplate") + "\": \"" +
                                         (out / "Warm.xmp") + "\" was written from \"" +
                                         (in / "a/Warm.lrtemplate") + "\" in this run and is kept");
        }
        EXPECT_NE(ReadFile(out / "Warm.xmp").find("crs:Exposure=\"+0.35\""), std::string::npos);
    }
}

// A listener that wants the batch to stop ends it between two presets: those before are
// written whole, none after is begun.
TEST(PresetBatch, StopsBetweenPresetsWhenTheListenerWants) {
    const TempFolder in;
    const TempFolder out;
    std::vector<PresetInput> presets;
    for (int i = 0; i < 20; ++i) {
        presets.push_back(FileInput(in.Write(std::to_string(i) + ".lrtemplate", kTable)));
    }
    Recorder recorder;
    recorder.stopAfter = 5;
    const BatchCounts counts = RunBatch(presets, {.destinationFolder = out.path()}, recorder);
    EXPECT_TRUE(counts.stopped);
    EXPECT_EQ(counts.converted, 5U);
    EXPECT_EQ(out.Names().size(), 5U);
}

// Replacing files: each preset is heard of only once its file holds the new output, in the
// presets' order, whether its output replaced a file, took a free name or failed; a file whose
// output cannot take its name in the end (a folder put there meanwhile) is heard of as failed,
// and the others are converted.
TEST(PresetBatch, ReplacingFilesTellsOfEachOnlyOnceItHoldsTheNewPreset) {
    const TempFolder in;
    const TempFolder out;
    std::vector<PresetInput> presets;
    for (int i = 0; i < 12; ++i) {
        const std::string name = std::to_string(i);
        // The eighth cannot be read: it is not there.
        presets.push_back(
            FileInput(i == 7 ? in / "7.lrtemplate" : in.Write(name + ".lrtemplate", kTable)));
        if (i % 4 != 1) {
            out.Write(name + ".xmp", "old " + name);
        }
    }
    class Checker : public Recorder {
    public:
        explicit Checker(const TempFolder& folder) : out(folder) {}
        bool StopWanted() override {
            // Before the sixth preset, "3.xmp", whose output waits, becomes a folder.
            if (++asked == 6) {
                std::filesystem::remove(out / "3.xmp");
                out.MakeFolder("3.xmp");
                out.Write("3.xmp/inside", "");
            }
            return false;
        }
        void Heard(const PresetResult& result) override {
            if (result.outcome == Outcome::Converted) {
                EXPECT_NE(ReadFile(result.destination).find("crs:Exposure"), std::string::npos)
                    << result.destination << " told before it holds the new preset";
            }
            Recorder::Heard(result);
        }
        const TempFolder& out;
        int asked = 0;
    } checker(out);
    const BatchCounts counts = RunBatch(presets, {.destinationFolder = out.path()}, checker);
    ASSERT_EQ(checker.heard.size(), presets.size());
    for (std::size_t i = 0; i < presets.size(); ++i) {
        const HeardResult& heard = checker.heard[i];
        EXPECT_EQ(heard.name, std::to_string(i) + ".lrtemplate");
        const Outcome expected = i == 3 || i == 7 ? Outcome::Failed : Outcome::Converted;
        EXPECT_EQ(heard.outcome, expected) << heard;
    }
    EXPECT_NE(checker.heard[3].reason.find(out / "3.xmp"), std::string::npos)
        << checker.heard[3].reason;
    EXPECT_EQ(counts.converted, 10U);
    EXPECT_EQ(counts.failed, 2U);
    EXPECT_EQ(ReadFile(out / "7.xmp"), "old 7");
    // Nothing else left in the folder: no temporary file.
    EXPECT_EQ(out.Names().size(), 12U);
}

// Run again over its own outputs, a batch leaves each file that already holds exactly its new
// output as it is (the same file, nothing written), and replaces the others: one whose preset
// changed, and a link at an output's name even to the very same bytes (the link itself is
// replaced, as always, its target left alone).
TEST(PresetBatch, ARunAgainLeavesOutputsAlreadyRightAsTheyAre) {
    const TempFolder in;
    const TempFolder out;
    const TempFolder elsewhere;
    std::vector<PresetInput> presets;
    for (const char* name : {"a", "b", "c"}) {
        presets.push_back(FileInput(in.Write(std::string(name) + ".lrtemplate", kTable)));
    }
    Recorder first;
    RunBatch(presets, {.destinationFolder = out.path()}, first);
    const auto a = IdentityOfEntry(out / "a.xmp");
    const auto b = IdentityOfEntry(out / "b.xmp");
    ASSERT_TRUE(a && b);
    const std::string output = ReadFile(out / "a.xmp");
    in.Write("b.lrtemplate", "s = { value = { settings = { Exposure = 0.5 } } }");
#ifndef _WIN32
    const std::string outputC = ReadFile(out / "c.xmp");
    const std::string target = elsewhere.Write("c.xmp", outputC);
    std::filesystem::remove(out / "c.xmp");
    std::filesystem::create_symlink(target, out / "c.xmp");
#endif
    Recorder again;
    const BatchCounts counts = RunBatch(presets, {.destinationFolder = out.path()}, again);
    EXPECT_EQ(counts.converted, 3U);
    EXPECT_EQ(IdentityOfEntry(out / "a.xmp"), a);
    EXPECT_EQ(ReadFile(out / "a.xmp"), output);
    EXPECT_NE(IdentityOfEntry(out / "b.xmp"), b);
    EXPECT_NE(ReadFile(out / "b.xmp").find("crs:Exposure=\"+0.50\""), std::string::npos)
        << ReadFile(out / "b.xmp");
#ifndef _WIN32
    EXPECT_FALSE(std::filesystem::is_symlink(out / "c.xmp"));
    EXPECT_EQ(ReadFile(out / "c.xmp"), outputC);
    EXPECT_EQ(ReadFile(target), outputC);
#endif
    EXPECT_EQ(out.Names(), (std::vector<std::string>{"a.xmp", "b.xmp", "c.xmp"}));
}

// A preset whose output would be many times its size (a list of empty corrections, each
// written out whole) fails, naming the bound, and leaves no file: whether its output is made
// ahead (a small preset) or as it is written (a large one).
TEST(PresetBatch, OutputFarLargerThanAnyPresetWritesIsRefused) {
    const TempFolder in;
    const TempFolder out;
    std::vector<PresetInput> presets;
    for (const int items : {200000, 500000}) {
        std::string text = "s = { value = { settings = { Exposure = 1, PaintBasedCorrections = {";
        for (int i = 0; i < items; ++i) {
            text += "{},";
        }
        text += "} } } }";
        presets.push_back(FileInput(in.Write(std::to_string(items) + ".lrtemplate", text)));
    }
    Recorder recorder;
    RunBatch(presets, {.destinationFolder = out.path()}, recorder);
    ASSERT_EQ(recorder.heard.size(), 2U);
    for (const HeardResult& heard : recorder.heard) {
        EXPECT_EQ(heard.outcome, Outcome::Failed) << heard;
        EXPECT_NE(heard.reason.find("its output would pass"), std::string::npos) << heard;
    }
    EXPECT_TRUE(out.Names().empty());
}

#ifndef _WIN32
// A folder of the destination's tree swapped for a link to a folder outside while the batch
// writes into it, again and again: every preset goes into the folder the batch made and
// holds, none outside the destination.
TEST(PresetBatch, AFolderSwappedForALinkDuringTheBatchIsNotFollowed) {
    namespace fs = std::filesystem;
    const TempFolder home;
    const std::string outside = home.MakeFolder("outside");
    const std::string destination = home.MakeFolder("out");
    home.MakeFolder("in");
    constexpr std::size_t kPresets = 400;
    std::vector<PresetInput> presets;
    for (std::size_t i = 0; i < kPresets; ++i) {
        presets.push_back(
            FileInput(home.Write("in/" + std::to_string(i) + ".lrtemplate", kTable), "pack"));
    }
    // Swapping begins once the first preset is written into the folder.
    class SwapAfterFirst : public Recorder {
    public:
        std::atomic<bool> written{false};
        void Heard(const PresetResult& result) override {
            Recorder::Heard(result);
            written.store(true);
        }
    } recorder;
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        while (!recorder.written.load()) {
            std::this_thread::yield();
        }
        std::error_code ignored;
        while (!done.load()) {
            fs::rename(destination + "/pack", destination + "/pack-moved", ignored);
            fs::create_directory_symlink(outside, destination + "/pack", ignored);
            std::this_thread::yield();
            fs::remove(destination + "/pack", ignored);
            fs::rename(destination + "/pack-moved", destination + "/pack", ignored);
        }
    });
    const BatchCounts counts = RunBatch(presets, {.destinationFolder = destination}, recorder);
    done.store(true);
    swapper.join();
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(counts.converted, kPresets);
    std::size_t inPack = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(destination + "/pack")) {
        ++inPack;
    }
    EXPECT_EQ(inPack, kPresets);
}
#endif

} // namespace
} // namespace morvane
