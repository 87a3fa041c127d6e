#include "engine/modern/setting_names.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvane {
namespace {

// Whether each name is given again later, worked out the plain way.
std::vector<bool> SetAgainLater(const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::size_t> last;
    for (std::size_t i = 0; i < names.size(); ++i) {
        last[names[i]] = i;
    }
    std::vector<bool> again(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        again[i] = last[names[i]] > i;
    }
    return again;
}

// Names drawn from a pool, so that many come back, some many times.
std::vector<std::string> DrawnNames(std::size_t count, std::size_t pool, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, pool - 1);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i) {
        names.push_back("Setting" + std::to_string(pick(random)));
    }
    // A name of its own, and names that differ in their last byte only.
    names.emplace_back("Once");
    names.emplace_back("Setting1x");
    names.emplace_back("Setting1y");
    return names;
}

// The small preset keeps every name; the large one sorts them through its filter, here made so
// small for the names that it takes many for names met before.
TEST(SettingNames, AnswersExactlyWhateverThePresetsSize) {
    for (const std::size_t presetSize :
         {std::size_t{1000}, std::size_t{(1 << 20) + 1}, std::size_t{64} << 20}) {
        SCOPED_TRACE(presetSize);
        SettingNames index(presetSize, presetSize <= 1000);
        // A first table is forgotten once the second begins; its names pass (they are gone
        // before the table is finished).
        for (const auto& name : DrawnNames(5000, 50, 1)) {
            index.Add(HashedName(name), SettingNames::NameBytes::Passing);
        }
        index.Restart();
        // Names that last and names that pass, in turn.
        const std::vector<std::string> names = DrawnNames(200000, 150000, 2);
        for (std::size_t i = 0; i < names.size(); ++i) {
            index.Add(HashedName(names[i]), i % 3 == 0 ? SettingNames::NameBytes::Passing
                                                       : SettingNames::NameBytes::Lasting);
        }
        index.Finish();
        const std::vector<bool> expected = SetAgainLater(names);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            wrong += index.SetAgainLater(names[i], static_cast<std::uint32_t>(i)) != expected[i];
        }
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace
} // namespace morvane
