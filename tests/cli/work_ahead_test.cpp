#include "cli/work_ahead.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace morvane::cli {
namespace {

// Items of 100 bytes with a budget of 250: never more than three made ahead of the caller,
// whatever the threads' timing, and all of them in order.
TEST(WorkAhead, GivesItemsInOrderWithinItsBudgetAndStopsWhenLeft) {
    std::atomic<std::size_t> taken{0};
    std::atomic<std::size_t> made{0};
    std::atomic<std::size_t> furthestAhead{0};
    {
        WorkAhead<std::string> ahead(
            50,
            [&](std::size_t index) {
                const std::size_t lead = index - taken.load();
                furthestAhead.store(std::max(furthestAhead.load(), lead));
                ++made;
                return std::to_string(index);
            },
            [](const std::string&) { return std::size_t{100}; }, 8, 250,
            [](std::size_t) { return false; });
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(ahead.Take(), std::to_string(i));
            ++taken;
        }
        // Left before all 50 are taken: the work stops.
    }
    EXPECT_LE(furthestAhead.load(), 3U);
    EXPECT_LE(made.load(), 24U);
}

// A caller that finds the next item not ready makes a later one itself where it may: every
// item still comes in order, each made once, and those it may not make come from the thread.
TEST(WorkAhead, TheCallerMakesLaterItemsRatherThanWait) {
    const std::thread::id caller = std::this_thread::get_id();
    constexpr std::size_t kCount = 40;
    std::vector<std::atomic<int>> makings(kCount);
    std::vector<std::atomic<bool>> madeByCaller(kCount);
    {
        WorkAhead<std::string> ahead(
            kCount,
            [&](std::size_t index) {
                const bool byCaller = std::this_thread::get_id() == caller;
                madeByCaller[index] = byCaller;
                ++makings[index];
                // The thread is slow: the caller never finds the next item ready in time.
                if (!byCaller) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                return std::to_string(index);
            },
            [](const std::string&) { return std::size_t{1}; }, 4, 1000,
            [](std::size_t index) { return index % 3 != 0; });
        for (std::size_t i = 0; i < kCount; ++i) {
            std::string item = ahead.Take();
            EXPECT_EQ(item, std::to_string(i));
            ahead.GiveBack(std::move(item));
        }
    }
    std::size_t byCaller = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
        EXPECT_EQ(makings[i], 1) << i;
        if (madeByCaller[i]) {
            EXPECT_NE(i % 3, 0U) << i;
            ++byCaller;
        }
    }
    EXPECT_GT(byCaller, 0U);
}

} // namespace
} // namespace morvane::cli
