#pragma once

#include "engine/code_page.h"

#include <array>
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
    // False when some key itself holds a blank or is very long: then no line may be turned
    // away by its blank-free key part.
    bool QuickTestApplies() const { return quickTest_; }
    // True when every key is plain ASCII, so that no byte of a key can start a two-byte
    // character.
    bool KeysAreAscii() const { return keysAreAscii_; }

private:
    friend class SourceIndex;
    // The id of the key that `keyPart` spells with its letters lowered, if any. Found without
    // copying the text: a test of length and last byte turns most texts away, the rest are
    // looked up by length and first and last byte and compared eight bytes at a time.
    // `readable` is a range of bytes around `keyPart` that may be read, so that words can be
    // loaded whole where they overlap it. It runs for most source lines, so it is defined
    // where the index can inline it.
    // For each lowered last byte, bit n is set when some key of n bytes ends in it.
    using ShapeTable = std::array<std::uint64_t, 256>;
    // `shapes` is the table to test against: this table's own, or an index's copy from which
    // the keys it has set are gone.
    std::optional<std::size_t> IdOfLowered(std::string_view keyPart, std::string_view readable,
                                           const ShapeTable& shapes) const;

    static constexpr std::size_t kLongestFiltered = 63;
    std::vector<std::string> names_;
    // Each name as zero-padded words of eight bytes, all names one after the other, for
    // comparing eight bytes at a time; a name's words start at nameWordStart_[id].
    std::vector<std::uint64_t> nameWords_;
    std::vector<std::size_t> nameWordStart_;
    // Open addressing over the keys' sizes and first and last bytes, at most a quarter full:
    // id + 1, or 0 for an empty bucket.
    std::vector<std::uint32_t> buckets_;
    ShapeTable lengthsByLastByte_{};
    // Keys of one size ending in one byte form a group: each key's group, and the size of
    // each group.
    std::vector<std::uint16_t> shapeGroupOf_;
    std::vector<std::uint16_t> shapeGroupSizes_;
    bool quickTest_ = true;
    bool keysAreAscii_ = true;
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
    // Takes every line of a file's text, split as `SplitLines` splits it, up to the point where
    // every key is set.
    void AddText(std::string_view bytes);

    // The value (everything after the first "=" of the normalised line) of the key with this
    // id, if a line sets it.
    std::optional<std::string_view> Find(std::size_t id) const;

private:
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    struct Value {
        std::size_t offset = kUnset;
        std::size_t size = 0;
    };
    std::optional<std::size_t> BlankFreeCandidate(std::string_view keyPart) const;
    // Sets the key `id` from a trimmed line whose key part, up to the first "=" at `equals`,
    // is that key's once its blanks are removed, if the exact rule agrees.
    bool SetCandidate(std::size_t id, std::string_view trimmed, std::size_t equals);
    bool SetFromNormalised(std::string_view trimmed, std::optional<std::size_t> candidate);
    bool SetSimpleValue(std::size_t id, std::string_view valuePart);
    bool Set(std::size_t id, std::string_view value);
    // Records that the key `id` now has its value at `offset`.
    void MarkSet(std::size_t id, std::size_t offset, std::size_t size);

    const KeyTable& keys_;
    const CodePage& codePage_;
    // The values found, one after another; values_[id] says where a key's value lies.
    std::string valueBytes_;
    std::vector<Value> values_;
    // The key table's shape test with the keys already set left out, group by group: a line
    // whose key is set cannot change anything, and is turned away as cheaply as one whose
    // key the template lacks.
    KeyTable::ShapeTable unsetShapes_;
    std::vector<std::uint16_t> unsetInShapeGroup_;
    std::size_t missing_;
    // Work space of the exact rule, kept from line to line.
    std::string normal_;
};

} // namespace morvane
