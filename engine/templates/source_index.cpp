#include "engine/templates/source_index.h"

#include "engine/templates/line_scan.h"
#include "engine/templates/lookup_rule.h"
#include "engine/text/line_list.h"
#include "engine/text/text.h"

#include <algorithm>
#include <iterator>

namespace morvane {
namespace {

bool IsKeyBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

} // namespace

SourceIndex::SourceIndex(const KeyTable& keys, std::string_view bytes, const CodePage& codePage)
    : keys_(keys), codePage_(codePage), values_(keys.Size()), unsetShapes_(keys.Shapes()),
      unsetInShapeGroup_(keys.ShapeGroupSizes()), missing_(keys.Size()) {
    // Room for the values of a typical preset, so that they are not moved as they come in.
    valueBytes_.reserve(1024);
    AddText(bytes);
}

std::optional<std::size_t> SourceIndex::BlankFreeCandidate(std::string_view keyPart) const {
    std::string blankFree;
    std::copy_if(keyPart.begin(), keyPart.end(), std::back_inserter(blankFree),
                 [](char byte) { return !IsKeyBlank(byte); });
    return keys_.IdOfLowered(blankFree, blankFree, unsetShapes_);
}

void SourceIndex::AddText(std::string_view bytes) {
    std::size_t at = 0;
    while (!TextEndsAt(bytes, at) && missing_ > 0) {
        const ScannedLine line = ScanLine(bytes, at);
        at = NextLineStart(bytes, line.end);
        // The first "=" of the trimmed line is the line's own first "=": the trim removes no
        // "=". Lines without one, or with nothing before it, set nothing.
        if (line.equals == std::string_view::npos || line.equals == line.start) {
            continue;
        }
        // The key part without the blanks before "=" is looked up where it stands; only one
        // with blanks inside is copied without them.
        std::size_t keyEnd = line.equals;
        while (IsKeyBlank(bytes[keyEnd - 1])) {
            --keyEnd;
        }
        const std::string_view keyPart = bytes.substr(line.start, keyEnd - line.start);
        auto candidate = keys_.IdOfLowered(keyPart, bytes, unsetShapes_);
        if (!candidate && line.firstBlank < keyEnd) {
            candidate = BlankFreeCandidate(keyPart);
        }
        if (candidate && values_[*candidate].offset == kUnset) {
            const std::string_view text = bytes.substr(line.start, line.end - line.start);
            SetCandidate(*candidate, TrimBlanksView(text), line.equals - line.start);
        }
    }
}

void SourceIndex::SetCandidate(std::size_t id, std::string_view trimmed, std::size_t equals) {
    // The usual shape, "Key = value" or "Key=value", is settled without the full rule: the
    // key part is the key itself (ASCII, so no byte of it starts a two-byte character) with at
    // most one space before "=", so the normal form's key is the candidate's, and it occurs at
    // the start of the line.
    const std::size_t keySize = keys_.NameOf(id).size();
    const bool plainKeyPart =
        keys_.KeysAreAscii() &&
        (equals == keySize || (equals == keySize + 1 && trimmed[keySize] == ' '));
    if (!plainKeyPart || !SetSimpleValue(id, trimmed.substr(equals + 1))) {
        SetByRule(id, trimmed);
    }
}

bool SourceIndex::SetSimpleValue(std::size_t id, std::string_view valuePart) {
    // With no tab and no further "=" in it, the rule leaves the value lowered after one
    // leading space: two-byte characters change nothing, as nothing else is removed.
    const std::size_t start = valueBytes_.size();
    if (!valuePart.empty() && valuePart.front() == ' ') {
        valuePart.remove_prefix(1);
    }
    for (const char byte : valuePart) {
        if (byte == '\t' || byte == '=') {
            valueBytes_.resize(start);
            return false;
        }
        valueBytes_.push_back(LoweredByte(byte));
    }
    MarkSet(id, start, valueBytes_.size() - start);
    return true;
}

void SourceIndex::SetByRule(std::size_t id, std::string_view trimmed) {
    NormaliseLoweredInto(trimmed, codePage_, normal_);
    const auto normalEquals = normal_.find('=');
    if (normalEquals == std::string::npos) {
        return;
    }
    const std::string_view key = std::string_view(normal_).substr(0, normalEquals);
    if (keys_.NameOf(id) != key || !OccursLowered(key, trimmed)) {
        return;
    }
    MarkSet(id, valueBytes_.size(), normal_.size() - normalEquals - 1);
    valueBytes_.append(normal_, normalEquals + 1);
}

void SourceIndex::MarkSet(std::size_t id, std::size_t offset, std::size_t size) {
    values_[id] = {offset, size};
    --missing_;
    const std::string& name = keys_.NameOf(id);
    if (--unsetInShapeGroup_[keys_.ShapeGroupOf(id)] == 0) {
        unsetShapes_[static_cast<unsigned char>(name.back())] &= ~(std::uint64_t{1} << name.size());
    }
}

std::optional<std::string_view> SourceIndex::Find(std::size_t id) const {
    if (id >= values_.size() || values_[id].offset == kUnset) {
        return std::nullopt;
    }
    return std::string_view(valueBytes_).substr(values_[id].offset, values_[id].size);
}

} // namespace morvane
