// morvane-cli stopped at random points, by Ctrl-C (SIGINT), a termination request (SIGTERM) or
// SIGKILL: every preset under its final name is complete, and a stop that the program sees
// leaves no temporary file behind.
#include "support/temp_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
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

// Starts morvane-cli with `args`, its standard streams sent to /dev/null.
pid_t Start(const std::vector<std::string>& args) {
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
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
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

} // namespace
} // namespace morvane
