/*
 * Guesses which command a mistyped word meant: a word that begins a command scores 1, any other
 * scores its edit distance, and the lowest score wins if it is at most 2.
 */
#include "cli/command_names.h"

#include <algorithm>
#include <numeric>

namespace morvane::cli {
namespace {

// The number of letters to insert, delete or change to turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    // One row is enough: `row[j]` is the distance from the letters of `a` read so far to the first
    // j letters of `b`, and `diagonal` saves the value that the previous step overwrote.
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

} // namespace

std::string LikelyCommand(std::string_view word, const std::vector<std::string>& commands) {
    constexpr std::size_t kMostLettersOff = 2;
    std::string best;
    std::size_t bestDistance = kMostLettersOff + 1;
    for (const auto& command : commands) {
        const std::size_t distance =
            !word.empty() && command.starts_with(word) ? 1 : EditDistance(word, command);
        // On a tie the earlier command stays. The second test keeps a two-letter command from
        // matching an unrelated two-letter word, whose distance is also 2.
        if (distance < bestDistance && distance < command.size()) {
            best = command;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace morvane::cli
