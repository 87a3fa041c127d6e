// The one way work is done on other threads: results in order whatever the threads' timing,
// never more items in than allowed, a failure carried with its own item, and the work stopped
// when the pipeline goes away early.
#include "platform/ordered_pipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

namespace morvane {
namespace {

// Work that takes a random short while, so that the threads finish out of order.
std::string SlowlyNamed(int item) {
    thread_local std::mt19937 random(
        static_cast<unsigned>(std::hash<std::thread::id>()(std::this_thread::get_id())));
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 300));
    return std::to_string(item);
}

TEST(OrderedPipeline, GivesResultsInOrderWithinItsCapacity) {
    // No thread: the items are worked on by the taker, one at a time.
    for (const std::size_t threads :
         {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}}) {
        std::atomic<int> inWork{0};
        std::atomic<int> mostInWork{0};
        OrderedPipeline<int, std::string> pipeline(threads, 3, [&](int item) {
            const int now = ++inWork;
            for (int most = mostInWork;
                 now > most && !mostInWork.compare_exchange_weak(most, now);) {
            }
            std::string named = SlowlyNamed(item);
            --inWork;
            return named;
        });
        int pushed = 0;
        for (int taken = 0; taken < 200; ++taken) {
            while (pushed < 200 && !pipeline.Full()) {
                pipeline.Push(pushed++);
            }
            ASSERT_EQ(pipeline.Take(), std::to_string(taken)) << threads << " threads";
        }
        EXPECT_TRUE(pipeline.Empty());
        EXPECT_LE(mostInWork.load(), static_cast<int>(std::clamp<std::size_t>(threads, 1, 3)));
    }
}

// Results weighed: the pipeline is full once the results done and not taken weigh as much as
// allowed, however few items are in, and has room again once one is taken.
TEST(OrderedPipeline, WeighedResultsBoundWhatWaits) {
    OrderedPipeline<int, std::string> pipeline(
        1, 100, [](int item) { return std::string(100, static_cast<char>('a' + item)); },
        [](const std::string& result) { return result.size(); }, 250);
    for (int item = 0; item < 4; ++item) {
        ASSERT_FALSE(pipeline.Full());
        pipeline.Push(item);
    }
    // Once the taker has waited, the thread works through every item in.
    EXPECT_EQ(pipeline.Take(), std::string(100, 'a'));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!pipeline.Full() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::yield();
    }
    EXPECT_TRUE(pipeline.Full());
    EXPECT_EQ(pipeline.Take(), std::string(100, 'b'));
    EXPECT_FALSE(pipeline.Full());
}

TEST(OrderedPipeline, AFailureComesWithItsOwnItemAndTheOthersGoOn) {
    for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
        OrderedPipeline<int, int> pipeline(threads, 8, [](int item) {
            if (item == 3) {
                throw std::runtime_error("item 3 is broken");
            }
            return item * 10;
        });
        for (int item = 0; item < 6; ++item) {
            pipeline.Push(item);
        }
        for (int item = 0; item < 6; ++item) {
            if (item == 3) {
                EXPECT_THROW(
                    {
                        try {
                            pipeline.Take();
                        } catch (const std::runtime_error& error) {
                            EXPECT_STREQ(error.what(), "item 3 is broken");
                            throw;
                        }
                    },
                    std::runtime_error);
            } else {
                EXPECT_EQ(pipeline.Take(), item * 10);
            }
        }
    }
}

TEST(OrderedPipeline, GoingAwayEarlyStopsAfterTheItemsInHand) {
    std::atomic<int> begun{0};
    {
        OrderedPipeline<int, int> pipeline(2, 50, [&](int item) {
            ++begun;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            return item;
        });
        for (int item = 0; item < 50; ++item) {
            pipeline.Push(item);
        }
        EXPECT_EQ(pipeline.Take(), 0);
    }
    EXPECT_LT(begun.load(), 50);
}

} // namespace
} // namespace morvane
