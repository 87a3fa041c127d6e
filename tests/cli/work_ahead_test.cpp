#include "cli/work_ahead.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <string>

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
            [](const std::string&) { return std::size_t{100}; }, 8, 250);
        for (std::size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(ahead.Take(), std::to_string(i));
            ++taken;
        }
        // Left before all 50 are taken: the work stops.
    }
    EXPECT_LE(furthestAhead.load(), 3U);
    EXPECT_LE(made.load(), 24U);
}

} // namespace
} // namespace morvane::cli
