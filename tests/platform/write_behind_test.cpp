// A long file's bytes written behind the one who makes them: every byte in order, however the
// pieces fall across the buffers, and a failure of the writing raised to the one who makes them.
#include "platform/write_behind.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>

namespace morvane {
namespace {

TEST(WriteContent, WritesEveryPieceInOrder) {
    std::mt19937 random(5);
    std::uniform_int_distribution<std::size_t> size(0, 200000);
    std::string expected;
    std::string written;
    WriteContent(
        [&](const auto& write) {
            for (int piece = 0; piece < 60; ++piece) {
                const std::string bytes(size(random), static_cast<char>('a' + piece % 26));
                expected += bytes;
                write(bytes);
            }
        },
        [&](std::string_view bytes) { written.append(bytes); });
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
}

TEST(WriteContent, AFailedWriteIsRaisedToTheCaller) {
    int writes = 0;
    int piecesMade = 0;
    try {
        WriteContent(
            [&](const auto& write) {
                for (; piecesMade < 100; ++piecesMade) {
                    write(std::string(100000, 'x'));
                }
            },
            [&](std::string_view) {
                if (++writes == 2) {
                    throw std::runtime_error("disk full");
                }
            });
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk full");
    }
    // The making stopped soon after the failure, not at the end.
    EXPECT_LT(piecesMade, 100);
}

} // namespace
} // namespace morvane
