// The portable way of writing and reading floating-point numbers (the page's) against the C++
// library's own: the same text for the same number, the same number and end for the same text.
#include "engine/text/number_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace morvane {
namespace {

// Without a format, to_chars writes the fewest digits that read back to the same double, and takes
// the shorter of fixed and scientific notation. It puts no null at the end, so the string is built
// from the buffer's start and the returned end pointer.
std::string LibraryShortest(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Floats need their own overload because the shortest text depends on the type: 0.1f gives "0.1",
// but widened to double it would give "0.10000000149011612".
std::string LibraryShortest(float value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The largest double has 309 digits before the point, so 400 characters leave room for the sign,
// the point and up to 89 decimals.
std::string LibraryFixed(double value, int decimals) {
    char buffer[400];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value,
                                             std::chars_format::fixed, decimals)
                                   .ptr);
}

// Numbers presets hold, the places where fixed and scientific notation trade, and the extremes.
std::vector<double> TellingNumbers() {
    // When both notations are equally long, to_chars picks fixed: 0.000123 ties with 1.23e-04 and
    // stays fixed, while 1e-4 becomes "1e-04", one character shorter than "0.0001". 5e-324 is the
    // smallest subnormal and min() the smallest normal number.
    std::vector<double> numbers = {0.0,
                                   -0.0,
                                   1.0,
                                   -1.0,
                                   0.5,
                                   25,
                                   100,
                                   1e15,
                                   1e16,
                                   1e21,
                                   1e22,
                                   123456789012345678.0,
                                   0.1,
                                   0.2,
                                   0.3,
                                   1.0 / 3,
                                   2.0 / 3,
                                   1e-4,
                                   1e-5,
                                   1.5e-7,
                                   -0.0001,
                                   4.35,
                                   -12.345,
                                   0.000123,
                                   5e-324,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::min(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity()};
    // The generator is local and its seed fixed, so the writing test and the reading test work
    // through the same numbers.
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        // Any bit pattern, and numbers of a preset's sizes.
        const double any = std::bit_cast<double>(random());
        // Only a NaN differs from itself, so this drops NaNs and lets infinities through.
        if (any == any) {
            numbers.push_back(any);
        }
        // The remainder becomes signed before the subtraction, which would otherwise wrap below
        // zero. The quotient runs from -1000000 to 1000000, and the added 1 keeps the divisor from
        // being zero. Remainders 1234567 and 999 give 234567 / 1000 = 234.567.
        numbers.push_back(
            static_cast<double>(static_cast<std::int64_t>(random() % 2000001) - 1000000) /
            static_cast<double>(1 + random() % 10000));
    }
    return numbers;
}

TEST(NumberText, PortableWritingGivesTheLibrarysText) {
    for (const double number : TellingNumbers()) {
        ASSERT_EQ(PortableShortestText(number), LibraryShortest(number)) << number;
        const auto single = static_cast<float>(number);
        ASSERT_EQ(PortableShortestText(single), LibraryShortest(single)) << single;
        // The bound also keeps infinities out of the fixed-notation check.
        if (std::abs(number) < 1e15) {
            // Zero decimals bring in exact ties, such as 0.5, which the library rounds to the even
            // "0". A small negative number keeps its sign: -0.0001 with two decimals is "-0.00".
            for (const int decimals : {0, 2, 6}) {
                ASSERT_EQ(PortableFixedText(number, decimals), LibraryFixed(number, decimals))
                    << number;
            }
        }
    }
}

TEST(NumberText, PortableReadingEndsAndFailsWhereTheLibrarysDoes) {
    // Some texts are read only in part: "1e+" gives 1 and ends before the "e", and "0x10" gives 0
    // and ends before the "x". "+1" is refused, since from_chars takes no leading plus, and
    // "1e400" is a well-formed number out of range.
    std::vector<std::string> texts = {
        "1.5",  "-0.25e3", "1e400", "-1e400", "1e-400", "4e-320", "-Infinity", "INFx", "nan(12ab)",
        "nan(", "NaNa",    "abc",   "1.5x",   ".5",     "5.",     "1e",        "1e+",  "-",
        "+1",   "0x10",    "",      "1e-5",   "007",    "1.2.3",  "4E2",       "-.5",  "."};
    for (const double number : TellingNumbers()) {
        texts.push_back(LibraryShortest(number));
    }
    for (const std::string& text : texts) {
        // from_chars leaves its output alone when it fails, so both start from the same odd value.
        // The comparison at the end then also shows whether the portable reader left its own
        // untouched.
        double portable = -7;
        double library = -7;
        const auto portableRead = PortableReadDouble(text, portable);
        const auto libraryRead = std::from_chars(text.data(), text.data() + text.size(), library);
        ASSERT_EQ(portableRead.ec, libraryRead.ec) << text;
        // An out-of-range number still has an end, so the pointers are compared for that error
        // too.
        if (libraryRead.ec != std::errc::invalid_argument) {
            ASSERT_EQ(portableRead.ptr, libraryRead.ptr) << text;
        }
        // A NaN's payload means nothing, and C libraries fill it in differently.
        if (std::isnan(library)) {
            ASSERT_TRUE(std::isnan(portable)) << text;
            ASSERT_EQ(std::signbit(portable), std::signbit(library)) << text;
        } else {
            // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(portable), std::bit_cast<std::uint64_t>(library))
                << text;
        }
    }
}

// The quick road for plain decimals gives what reading and formatting in full gives, and
// declines what it cannot tell from the text: numbers at the edge of its reach, halves of the
// last decimal, texts the full road reads otherwise.
TEST(NumberText, PlainDecimalsAsFixedGiveTheFullRoadsText) {
    const auto fullRoad = [](std::string_view text, int decimals) {
        double value = 0;
        const auto [end, error] = ReadDouble(text, value);
        // The whole text must be read. Otherwise the result is a word that no number formats to,
        // so a quick answer for such a text fails the comparison.
        return error == std::errc() && end == text.data() + text.size() ? FixedText(value, decimals)
                                                                        : std::string("(unread)");
    };
    // The leading "x" shows that the quick road appends to what is there, and that it adds nothing
    // when it declines. A failed ASSERT leaves only this lambda, so the caller goes on to its next
    // text.
    const auto check = [&](std::string_view text, int decimals) {
        std::string quick = "x";
        if (AppendPlainDecimalAsFixed(quick, text, decimals)) {
            ASSERT_EQ(quick.substr(1), fullRoad(text, decimals)) << text << " " << decimals;
        } else {
            ASSERT_EQ(quick, "x") << text;
        }
    };
    // The last field is whether the quick road must accept. With six decimals, nine whole digits
    // pass and ten do not; "0.4842585" lies halfway between two sixth decimals; 14 decimals are
    // taken and 15 are not.
    const struct {
        std::string_view text;
        int decimals;
        bool quick;
    } cases[] = {
        {"0.503", 6, true},
        {"-0", 6, true},
        {"-0.000000", 6, true},
        {"7", 0, true},
        {"999999999.999999", 6, true},
        {"1000000000", 6, false},
        {"0.4842585", 6, false},
        {"2.77555756156e-17", 6, false},
        {"00.5", 6, false},
        {".5", 6, false},
        {"5.", 6, false},
        {"+5", 6, false},
        {"1.5 ", 6, false},
        {"", 6, false},
        {"-", 6, false},
        {"0x1p3", 6, false},
        {"1.25", 15, false},
        {"1.25", 14, true},
        {"12", -1, false},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(AppendPlainDecimalAsFixed(out, c.text, c.decimals), c.quick) << c.text;
        check(c.text, c.decimals);
    }
    std::mt19937_64 random(7);
    for (int i = 0; i < 200000; ++i) {
        const int decimals = static_cast<int>(random() % 16);
        const int whole = 1 + static_cast<int>(random() % 9);
        std::string text = random() % 2 ? "-" : "";
        // The first digit is never zero, as a text like "00.5" would be declined at once.
        text += static_cast<char>('1' + random() % 9);
        for (int digit = 1; digit < whole; ++digit) {
            text += static_cast<char>('0' + random() % 10);
        }
        // There are never more fraction digits than decimals asked for, so these texts need
        // padding at most, not rounding. The added 1 keeps the modulus above zero when decimals is
        // 0.
        const int fraction = static_cast<int>(random() % static_cast<unsigned>(decimals + 1));
        text += fraction > 0 ? "." : "";
        for (int digit = 0; digit < fraction; ++digit) {
            text += static_cast<char>('0' + random() % 10);
        }
        // Either answer is accepted here, since decimals can reach 15, which the quick road
        // declines.
        check(text, decimals);
    }
}

} // namespace
} // namespace morvane
