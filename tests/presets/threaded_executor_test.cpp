// The executor handed to the engine for large presets: parts made on its threads, finished in
// order on the caller's, a failure in its part's turn; and a large preset's output made with it
// is the one made on the calling thread.
#include "engine/conversion.h"
#include "presets/threaded_executor.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(ThreadedExecutor, FinishesEveryPartInOrderAndStopsAtAFailure) {
    const ThreadedExecutor executor(3);
    std::vector<int> made(100, 0);
    std::vector<std::size_t> finished;
    executor.RunInOrder(
        made.size(), [&](std::size_t part) { made[part] = static_cast<int>(part) * 2; },
        [&](std::size_t part) {
            EXPECT_EQ(made[part], static_cast<int>(part) * 2);
            finished.push_back(part);
        });
    ASSERT_EQ(finished.size(), made.size());
    for (std::size_t part = 0; part < finished.size(); ++part) {
        EXPECT_EQ(finished[part], part);
    }

    finished.clear();
    EXPECT_THROW(executor.RunInOrder(
                     50,
                     [](std::size_t part) {
                         if (part == 7) {
                             throw std::runtime_error("part 7");
                         }
                     },
                     [&](std::size_t part) { finished.push_back(part); }),
                 std::runtime_error);
    EXPECT_EQ(finished.size(), 7U);
}

TEST(ThreadedExecutor, MakesTheOutputTheCallingThreadMakes) {
    std::string preset = "s = { value = { settings = {\n";
    for (int i = 0; i < 5000; ++i) {
        preset.append("S").append(std::to_string(i % 3000)).append(" = ");
        preset.append(std::to_string(i)).append(",\n");
    }
    preset += "ToneCurvePV2012 = { 0, 0, 255, 255 } } }, title = \"Parts\" }\n";
    const ThreadedExecutor executor(2);
    ConversionOptions options{.wantReport = true,
                              .sizes = {.keptPresetBytes = 0, .partSettings = 100}};
    const Converted plain = Convert(Output::Modern, preset, options);
    options.executor = &executor;
    const Converted threaded = Convert(Output::Modern, preset, options);
    EXPECT_EQ(threaded.bytes, plain.bytes);
    EXPECT_EQ(threaded.report.carried, plain.report.carried);
    EXPECT_EQ(threaded.report.leftBehind, plain.report.leftBehind);
}

} // namespace
} // namespace morvane
