#pragma once

#include "engine/text/byte_hash.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The names of a settings table's fields, which tell for each field whether a later field has
// its name (Lua then keeps the later one). A first reading of the table adds every name in
// order and finishes; a second asks of each field in the same order.
//
// The names of a preset whose table is kept are all kept, each with the place of its last field,
// and the answer for every field is known once the first reading is over. A million settings are
// told apart in little memory: a filter of half a bit per byte of the preset says which names may
// have been met before, and only those are kept. The filter can only be wrong the safe way (a name
// it takes for one met before is kept too, and told apart byte for byte), so the answers are
// exact. Every name met more than once is kept, so the second reading asks the kept names.
class SettingNames {
public:
    // `presetSize` is the size in bytes of the preset that holds the table; `keepsAll` whether
    // every name is kept (the preset's table is kept too), else they go through the filter.
    SettingNames(std::size_t presetSize, bool keepsAll);

    // Forgets every name added, for another table of the same preset. Costs what the names
    // added cost, not what the filter's size would.
    void Restart();

    // Where the bytes of a name added are: in the preset, kept as they are until `Finish`, or
    // passing (made for the call), to be copied.
    enum class NameBytes { Lasting, Passing };

    // Adds the name of the next named field of the table.
    void Add(const HashedName& name, NameBytes bytes);
    // Once the last name is added.
    void Finish();

    // Whether the named field `ordinal` (counted from 0 in the order added), named `name`,
    // is followed by another field of that name.
    bool SetAgainLater(std::string_view name, std::uint32_t ordinal) const;

private:
    // A name the filter had met, or seemed to have met, when it was added again.
    struct Repeated {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        // The ordinal of its last field.
        std::uint32_t last = 0;
    };
    // A name added whose place in the filter is being fetched from memory meanwhile.
    struct Waiting {
        std::uint64_t hash = 0;
        std::uint32_t ordinal = 0;
        std::string_view name;
        // The name's bytes, where they were passing.
        std::string copy;
    };
    // Names wait this long for their word of the filter: a large filter is read from memory,
    // and the reading of several can overlap.
    static constexpr std::size_t kWaiting = 8;

    // Marks the waiting name in the filter, and keeps it when it was marked already.
    void Mark(const Waiting& waiting);
    // Keeps `name` with its last field so far, `ordinal`.
    void Keep(std::string_view name, std::uint64_t hash, std::uint32_t ordinal);
    // The bits that mark `hash` in its word of the filter.
    static std::uint64_t BitsOf(std::uint64_t hash);
    // The slot of the name kept with `hash`, or the empty one where it would go.
    std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
    void GrowRepeated();

    // A small preset keeps every name, and learns the answer for each field as it goes.
    bool keepsAll_;
    std::vector<bool> setAgainLater_;
    std::vector<std::uint64_t> filter_;
    // The words of the filter set since the start, while few enough to clear one by one.
    std::vector<std::uint32_t> touched_;
    bool touchedAll_ = false;
    std::array<Waiting, kWaiting> waiting_;
    std::uint32_t count_ = 0;
    // The kept names: a hash (0 for an empty slot, so that a miss reads these alone) and, in
    // the same slot, the name's place in `repeatedNames_` and its last field.
    std::vector<std::uint64_t> repeatedHashes_;
    std::vector<Repeated> repeated_;
    std::size_t repeatedCount_ = 0;
    std::string repeatedNames_;
    // Once the filter's names are finished: a bit for each kept name's quick hash, sixteen
    // bits a name, so that most names that were met once are told so without the table or
    // the full hash.
    std::vector<std::uint64_t> repeatedBits_;
};

} // namespace morvane
