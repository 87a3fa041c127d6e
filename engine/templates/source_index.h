#pragma once

#include "engine/templates/key_table.h"
#include "engine/text/code_page.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The source lines that set the keys of a KeyTable, found in one pass over a preset's bytes.
//
// For each key it keeps the value of the first line that sets it, exactly as a search of the
// whole source for that key by the lookup rule would find it. Most lines are ruled out by a
// cheap test first: with every blank removed, their text before the first "=" must already be
// a key, or no normalisation could make it one.
class SourceIndex {
public:
    // Reads every line of `bytes`, up to the point where every key is set.
    SourceIndex(const KeyTable& keys, std::string_view bytes, const CodePage& codePage);

    // The value (everything after the first "=" of the normalised line) of the key with this
    // id, if a line sets it.
    std::optional<std::string_view> Find(std::size_t id) const;

private:
    static constexpr std::size_t kUnset = static_cast<std::size_t>(-1);
    struct Value {
        std::size_t offset = kUnset;
        std::size_t size = 0;
    };
    void AddText(std::string_view bytes);
    std::optional<std::size_t> BlankFreeCandidate(std::string_view keyPart) const;
    // Sets the key `id` from a trimmed line whose key part, up to the first "=" at `equals`,
    // is that key's once its blanks are removed, if the lookup rule agrees.
    void SetCandidate(std::size_t id, std::string_view trimmed, std::size_t equals);
    void SetByRule(std::size_t id, std::string_view trimmed);
    bool SetSimpleValue(std::size_t id, std::string_view valuePart);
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
    // Work space of the lookup rule, kept from line to line.
    std::string normal_;
};

} // namespace morvane
