// morvane-cli stopped at random points, by Ctrl-C (SIGINT), a termination request (SIGTERM) or
// SIGKILL: every preset under its final name is complete, and a stop that the program sees
// leaves no temporary file behind (what a killed one leaves, the next run removes). And two
// runs into one folder at once: no file is lost.
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::TempFolder;

// A preset of `settings` settings.
std::string Preset(int settings) {
    std::string text = "s = {\n\tvalue = {\n\t\tsettings = {\n";
    for (int i = 0; i < settings; ++i) {
        text += "\t\t\tSetting" + std::to_string(i) + " = " + std::to_string(i) + ",\n";
    }
    return text + "\t\t\tExposure = 0.35,\n\t\t},\n\t},\n}\n";
}

// Starts morvane-cli with `args`, its standard output sent to `output`, its errors to
// /dev/null.
pid_t Start(const std::vector<std::string>& args, const std::string& output = "/dev/null") {
    std::vector<char*> argv;
    std::string program = MORVANE_CLI;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (auto& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return child;
}

int Wait(pid_t child) {
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

class InterruptedRun : public testing::Test {
protected:
    static constexpr int kSmall = 1000;
    static constexpr int kLarge = 3;

    void SetUp() override {
        // Many small presets, so that a stop often falls while a file is being written (one
        // stop in six or so, without the care taken here, left an empty or cut-off file).
        for (int i = 0; i < kSmall; ++i) {
            in.Write("small " + std::to_string(i) + ".lrtemplate", Preset(10));
        }
        // And presets large enough that their output is made as it is written.
        for (int i = 0; i < kLarge; ++i) {
            in.Write("large " + std::to_string(i) + ".lrtemplate", Preset(60000));
        }
        // What every output must hold: the same run, not interrupted.
        ASSERT_TRUE(WIFEXITED(
            Wait(Start({"convert", "--flavour", "modern", "-o", expected.path(), in.path()}))));
        ASSERT_EQ(expected.Names().size(), static_cast<std::size_t>(kSmall + kLarge));
        const auto start = std::chrono::steady_clock::now();
        Wait(Start({"convert", "--flavour", "modern", "-o", timing.path(), in.path()}));
        wholeRun = std::chrono::steady_clock::now() - start;
    }

    // Every file in `out` is a complete output; returns the names of temporary files.
    std::vector<std::string> CheckOutputs(const TempFolder& out) const {
        std::vector<std::string> temporary;
        for (const auto& name : out.Names()) {
            if (!name.ends_with(".xmp")) {
                temporary.push_back(name);
                continue;
            }
            EXPECT_EQ(ReadFile(out / name), ReadFile(expected / name)) << name << " is cut off";
        }
        return temporary;
    }

    TempFolder in;
    TempFolder expected;
    TempFolder timing;
    std::chrono::steady_clock::duration wholeRun{};
};

TEST_F(InterruptedRun, LeavesOnlyCompletePresets) {
    std::mt19937 random(std::random_device{}());
    const auto wholeMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count();
    std::uniform_int_distribution<long long> when(0, wholeMicroseconds);
    for (int round = 0; round < 30; ++round) {
        const int signalNumber = round % 3 == 0 ? SIGKILL : round % 3 == 1 ? SIGINT : SIGTERM;
        const TempFolder out;
        const pid_t child = Start({"convert", "--flavour", "modern", "-o", out.path(), in.path()});
        const long long after = when(random);
        std::this_thread::sleep_for(std::chrono::microseconds(after));
        ::kill(child, signalNumber);
        const int status = Wait(child);
        SCOPED_TRACE("signal " + std::to_string(signalNumber) + " after " + std::to_string(after) +
                     " us");
        const std::vector<std::string> temporary = CheckOutputs(out);
        if (signalNumber == SIGKILL) {
            continue;
        }
        // Stopped: the status tells which request did it; finished first: success.
        if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            EXPECT_EQ(WEXITSTATUS(status), 128 + signalNumber);
        }
        EXPECT_TRUE(temporary.empty()) << temporary.front();
    }
}

// Replacing older presets, a run stopped at any point leaves each name holding the old preset
// or the whole new one; a stop the program sees leaves no temporary file, and every preset it
// printed as converted holds the new one.
TEST_F(InterruptedRun, AStoppedReplacementLeavesEachPresetOldOrNewWhole) {
    std::mt19937 random(std::random_device{}());
    const auto wholeMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count();
    std::uniform_int_distribution<long long> when(0, wholeMicroseconds);
    const TempFolder printed;
    for (int round = 0; round < 15; ++round) {
        const int signalNumber = round % 3 == 0 ? SIGKILL : round % 3 == 1 ? SIGINT : SIGTERM;
        const TempFolder out;
        for (const std::string& name : expected.Names()) {
            out.Write(name, "old " + name);
        }
        const pid_t child = Start({"convert", "--flavour", "modern", "-o", out.path(), in.path()},
                                  printed / "out.txt");
        const long long after = when(random);
        std::this_thread::sleep_for(std::chrono::microseconds(after));
        ::kill(child, signalNumber);
        Wait(child);
        SCOPED_TRACE("signal " + std::to_string(signalNumber) + " after " + std::to_string(after) +
                     " us");
        std::size_t replaced = 0;
        for (const std::string& name : out.Names()) {
            const std::string text = ReadFile(out / name);
            if (!name.ends_with(".xmp")) {
                EXPECT_EQ(signalNumber, SIGKILL) << name << " left behind";
            } else if (text != "old " + name) {
                EXPECT_EQ(text, ReadFile(expected / name)) << name << " is neither old nor new";
                ++replaced;
            }
        }
        if (signalNumber != SIGKILL) {
            std::istringstream lines(ReadFile(printed / "out.txt"));
            std::size_t told = 0;
            for (std::string line; std::getline(lines, line); ++told) {
                EXPECT_EQ(ReadFile(line), ReadFile(expected / fs::path(line).filename().string()))
                    << line << " was told converted";
            }
            EXPECT_LE(told, replaced);
        }
    }
}

// Replacing files, a run killed at any point leaves only complete presets, and whatever
// temporary file it leaves the next run into the folder removes; files that merely look like
// temporary ones, or that a run elsewhere may still be writing, are left alone.
TEST_F(InterruptedRun, AKilledReplacementLeavesNothingTheNextRunKeeps) {
    std::mt19937 random(std::random_device{}());
    const auto wholeMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(wholeRun).count();
    std::uniform_int_distribution<long long> when(0, wholeMicroseconds);
    const TempFolder out;
    // Not ours to remove: names of another form, and one made on another system (its tag is
    // not this one's) by a writer that may be alive there.
    const std::vector<std::string> notOurs = {".morvane-999999999-1-0.tmp",
                                              ".morvane-99999-my notes.tmp",
                                              ".morvane-99999-zzzzzzzz-0123456789abcdef.tmp",
                                              ".morvane-99999-00000000-0123456789abcdef.tmp"};
    for (const std::string& name : notOurs) {
        out.Write(name, "someone's");
    }
    // Made elsewhere and untouched for hours: abandoned, and removed.
    const std::string abandoned = out.Write(".morvane-99999-00000000-fedcba9876543210.tmp", "old");
    fs::last_write_time(abandoned, fs::file_time_type::clock::now() - std::chrono::hours(3));
    for (int round = 0; round < 10; ++round) {
        const pid_t child = Start({"convert", "--flavour", "modern", "-o", out.path(), in.path()});
        std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        ::kill(child, SIGKILL);
        Wait(child);
        CheckOutputs(out);
    }
    ASSERT_TRUE(
        WIFEXITED(Wait(Start({"convert", "--flavour", "modern", "-o", out.path(), in.path()}))));
    std::vector<std::string> temporary = CheckOutputs(out);
    std::sort(temporary.begin(), temporary.end());
    std::vector<std::string> expectedLeft = notOurs;
    std::sort(expectedLeft.begin(), expectedLeft.end());
    EXPECT_EQ(temporary, expectedLeft);
    for (const std::string& name : notOurs) {
        EXPECT_EQ(ReadFile(out / name), "someone's") << name;
    }
}

// Large presets cut short while a run reads them: each is converted as it was read, or fails;
// the run itself always ends with its summary, never by a signal.
TEST(ShrinkingSources, ARunReadingFilesCutShortEndsNormally) {
    const TempFolder in;
    const TempFolder out;
    std::vector<std::string> sources;
    for (int i = 0; i < 12; ++i) {
        std::string name = "large";
        name.append(std::to_string(i)).append(".lrtemplate");
        sources.push_back(in.Write(name, Preset(60000)));
    }
    for (int round = 0; round < 3; ++round) {
        const pid_t child = Start({"convert", "-o", out.path(), in.path()});
        for (const std::string& source : sources) {
            ::truncate(source.c_str(), 100);
        }
        const int status = Wait(child);
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        for (const std::string& source : sources) {
            std::ofstream(source, std::ios::binary | std::ios::trunc) << Preset(60000);
        }
    }
}

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Two runs into one folder at once, each keeping the files there or giving its own a name of
// its own: every preset of each run is a file of its own, or kept, and none is lost.
TEST(ConcurrentRuns, TwoRunsIntoOneFolderLoseNoFile) {
    constexpr std::size_t kPresets = 1000;
    const TempFolder in;
    for (std::size_t i = 0; i < kPresets; ++i) {
        std::string name = "p";
        name.append(std::to_string(i)).append(".lrtemplate");
        in.Write(name, Preset(3));
    }
    const TempFolder logs;
    for (const std::string policy : {"rename", "skip"}) {
        SCOPED_TRACE(policy);
        const TempFolder out;
        const auto run = [&](const std::string& log) {
            return Start({"convert", "--existing", policy, "-o", out.path(), in.path()},
                         logs / log);
        };
        const pid_t first = run(policy + "1");
        const pid_t second = run(policy + "2");
        Wait(first);
        Wait(second);
        std::vector<std::string> written = LinesOf(ReadFile(logs / (policy + "1")));
        const std::vector<std::string> more = LinesOf(ReadFile(logs / (policy + "2")));
        written.insert(written.end(), more.begin(), more.end());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(std::adjacent_find(written.begin(), written.end()), written.end())
            << "two runs wrote one name";
        const std::size_t files = policy == "rename" ? 2 * kPresets : kPresets;
        EXPECT_EQ(written.size(), files);
        EXPECT_EQ(out.Names().size(), files);
    }
}

} // namespace
} // namespace morvane
