#pragma once

#include "engine/code_page.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The keys a template looks up, numbered 0 to Size()-1, built once per template.
class KeyTable {
public:
    explicit KeyTable(const std::vector<std::string>& keys);

    std::size_t Size() const { return names_.size(); }
    std::optional<std::size_t> IdOf(std::string_view key) const;
    const std::string& NameOf(std::size_t id) const { return names_[id]; }
    // The id of the key that `keyPart` spells once its spaces and tabs are removed and its
    // letters lowered, if any. Found without copying the text: a cheap test of length and
    // last byte turns most texts away, the rest are hashed and compared as they stand.
    // Only meaningful when QuickTestApplies().
    std::optional<std::size_t> IdOfBlankFreeLowered(std::string_view keyPart) const;
    // False when some key itself holds a blank or is very long: then no line may be turned
    // away by its blank-free key part.
    bool QuickTestApplies() const { return quickTest_; }

private:
    static constexpr std::size_t kLongestFiltered = 63;
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t id = 0;
        bool used = false;
    };
    std::vector<std::string> names_;
    // Each name as zero-padded words of eight bytes, for comparing eight bytes at a time.
    std::vector<std::vector<std::uint64_t>> nameWords_;
    // Open addressing over the keys' hashes, at most a quarter full.
    std::vector<Slot> slots_;
    // Which (length, last byte) pairs the keys have.
    std::bitset<(kLongestFiltered + 1) * 256> shapes_;
    bool quickTest_ = true;
};

// The source lines that set the keys of a KeyTable, found in one pass over the source.
//
// For each key it keeps the value of the first line that sets it, exactly as a search of the
// whole source for that key would find it: the line, trimmed and lower-cased, with the blanks
// around "=" absorbed, has the key before its first "=", and the key also occurs in the
// trimmed, lower-cased line itself (so "expo<TAB>sure" sets nothing). Most lines are ruled out
// by a cheap test first: with every blank removed, their text before the first "=" must
// already be a key, or no normalisation could make it one.
class SourceIndex {
public:
    SourceIndex(const KeyTable& keys, const CodePage& codePage);

    // Takes the next source line; false once every key is set, when no later line can change
    // anything.
    bool Add(std::string_view line);

    // The value (everything after the first "=" of the normalised line) of the key with this
    // id, or nullptr.
    const std::string* Find(std::size_t id) const;

private:
    const KeyTable& keys_;
    const CodePage& codePage_;
    std::vector<std::optional<std::string>> values_;
    std::size_t missing_;
    // Work space of the exact rule, kept from line to line.
    std::string normal_;
};

} // namespace morvane
