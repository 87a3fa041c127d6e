// A long file's bytes written on a second thread: every byte in order, however the pieces
// fall across the buffers, and a failure of the writing raised to the one who adds bytes.
#include "platform/write_behind.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

TEST(WriteBehind, WritesEveryPieceInOrder) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> size(0, 200000);
    std::string expected;
    std::string written;
    {
        WriteBehind behind([&](std::string_view bytes) { written.append(bytes); });
        for (int piece = 0; piece < 60; ++piece) {
            const std::string bytes(size(random), static_cast<char>('a' + piece % 26));
            expected += bytes;
            behind.Add(bytes);
        }
        behind.Finish();
        EXPECT_EQ(written.size(), expected.size());
    }
    EXPECT_TRUE(written == expected);
}

TEST(WriteBehind, AFailedWriteIsRaisedToTheCaller) {
    int writes = 0;
    WriteBehind behind([&](std::string_view) {
        if (++writes == 2) {
            throw std::runtime_error("disk full");
        }
    });
    try {
        for (int piece = 0; piece < 100; ++piece) {
            behind.Add(std::string(100000, 'x'));
        }
        behind.Finish();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    EXPECT_EQ(writes, 2);
}

} // namespace
} // namespace morvane
