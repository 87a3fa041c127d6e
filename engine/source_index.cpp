#include "engine/source_index.h"

#include "engine/byte_classes.h"
#include "engine/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_set>

namespace morvane {
namespace {

static_assert(std::endian::native == std::endian::little,
              "words are read and compared in little-endian byte order");

bool IsKeyBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

char LoweredByte(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// The `count` bytes (one to eight) at `at` as one word, zero above them. `readable` holds
// them and may hold more on either side: the word is then loaded whole and cut down, and
// only where it fits nowhere is it put together byte by byte.
std::uint64_t LoadWord(const char* at, std::size_t count, std::string_view readable) {
    std::uint64_t word = 0;
    if (readable.data() + readable.size() - at >= 8) {
        std::memcpy(&word, at, 8);
        return count == 8 ? word : word & ((std::uint64_t{1} << (8 * count)) - 1);
    }
    if (at + count - readable.data() >= 8) {
        std::memcpy(&word, at + count - 8, 8);
        return word >> (8 * (8 - count));
    }
    for (std::size_t i = count; i-- > 0;) {
        word = (word << 8) | static_cast<unsigned char>(at[i]);
    }
    return word;
}

// Where the table starts looking for a key of `size` bytes whose first and last bytes,
// lowered, are `first` and `last`: three bytes' worth are enough to spread a template's keys,
// and they cost no word loads.
std::size_t BucketOf(std::size_t size, char first, char last, std::size_t bucketCount) {
    const std::uint32_t mixed = static_cast<std::uint32_t>(size) * 0x9E3779B1u ^
                                static_cast<unsigned char>(first) * 0x85EBCA77u ^
                                static_cast<unsigned char>(last) * 0xC2B2AE3Du;
    return (mixed ^ (mixed >> 15)) & (bucketCount - 1);
}

// The word with each of its bytes "A" to "Z" lowered, eight at a time.
std::uint64_t LoweredWord(std::uint64_t word) {
    const std::uint64_t low7 = word & 0x7F7F7F7F7F7F7F7Full;
    const std::uint64_t atLeastA = low7 + 0x3F3F3F3F3F3F3F3Full;
    const std::uint64_t aboveZ = low7 + 0x2525252525252525ull;
    const std::uint64_t upper = atLeastA & ~aboveZ & ~word & 0x8080808080808080ull;
    return word | (upper >> 2);
}

// `text` lowered equals the lower-case key stored as zero-padded `words` of the same size.
bool EqualsLoweredWords(std::string_view text, std::string_view readable,
                        const std::uint64_t* words) {
    const std::size_t wholeWords = (text.size() - 1) / 8;
    const std::size_t tail = text.size() - 8 * wholeWords;
    for (std::size_t word = 0; word < wholeWords; ++word) {
        std::uint64_t loaded = 0;
        std::memcpy(&loaded, text.data() + 8 * word, 8);
        if (LoweredWord(loaded) != words[word]) {
            return false;
        }
    }
    return LoweredWord(LoadWord(text.data() + 8 * wholeWords, tail, readable)) == words[wholeWords];
}

// Where a line's text starts after its blanks, where its first "=" stands, where it ends,
// and where the first space or tab after its start stands when that comes before the "="
// (npos otherwise).
struct ScannedLine {
    std::size_t start = std::string_view::npos;
    std::size_t equals = std::string_view::npos;
    std::size_t end = 0;
    std::size_t firstBlank = std::string_view::npos;
};

// Takes the classes of the bytes from `base` on, `live` marking those still in the line;
// true once the line's end is among them.
bool TakeClasses(ScannedLine& line, std::size_t base, ByteClasses classes, std::uint32_t live) {
    if (line.start == std::string_view::npos) {
        const std::uint32_t stops = (classes.above32 | classes.lineEnds) & live;
        if (stops == 0) {
            return false;
        }
        const int start = std::countr_zero(stops);
        line.start = base + static_cast<std::size_t>(start);
        live &= ~((std::uint32_t{1} << start) - 1);
    }
    const std::uint32_t ends = classes.lineEnds & live;
    const std::uint32_t inLine = ends != 0 ? live & ((ends & (0u - ends)) - 1) : live;
    if (line.equals == std::string_view::npos) {
        const std::uint32_t equals = classes.equals & inLine;
        const std::uint32_t beforeEquals = equals != 0 ? (equals & (0u - equals)) - 1 : inLine;
        const std::uint32_t blanks = classes.blanks & inLine & beforeEquals;
        if (blanks != 0 && line.firstBlank == std::string_view::npos) {
            line.firstBlank = base + static_cast<std::size_t>(std::countr_zero(blanks));
        }
        if (equals != 0) {
            line.equals = base + static_cast<std::size_t>(std::countr_zero(equals));
        }
    }
    if (ends != 0) {
        line.end = base + static_cast<std::size_t>(std::countr_zero(ends));
        return true;
    }
    return false;
}

// The classes of the thirty-two bytes at `at`, sixteen at a time.
ByteClasses ClassifyThirtyTwo(const char* at) {
    const ByteClasses low = ClassifySixteen(at);
    const ByteClasses high = ClassifySixteen(at + 16);
    return {low.lineEnds | high.lineEnds << 16, low.equals | high.equals << 16,
            low.blanks | high.blanks << 16, low.above32 | high.above32 << 16};
}

// Scans the line of `bytes` that starts at `at`, ended as `SplitLines` ends lines (CR, LF or
// NUL), thirty-two bytes at a time; a typical setting line takes one step.
ScannedLine ScanLine(std::string_view bytes, std::size_t at) {
    ScannedLine line;
    for (; at + 32 <= bytes.size(); at += 32) {
        if (TakeClasses(line, at, ClassifyThirtyTwo(bytes.data() + at), 0xFFFFFFFFu)) {
            return line;
        }
    }
    // The last bytes, fewer than thirty-two, through a zero-padded copy: the padding is NUL,
    // a line end, which stands for the end of the text.
    char tail[32] = {};
    std::memcpy(tail, bytes.data() + at, bytes.size() - at);
    TakeClasses(line, at, ClassifyThirtyTwo(tail), 0xFFFFFFFFu);
    return line;
}

// The lookup's normal form of a trimmed line, lower-cased on the way, in one pass: the same
// text as lowering it, then replacing every " =" by "=", then removing every tab, then
// replacing every "= " by "=", each replacement scanning from the left without overlaps and
// passing over an occurrence that starts on the second byte of a two-byte character. A
// removed byte is always a whole one-byte character, so which bytes are second bytes never
// changes from step to step and the source text's own reading decides for all three.
void NormaliseLoweredInto(std::string_view text, const CodePage& codePage, std::string& normal) {
    // Never longer than the text: written through a pointer, then cut to length.
    normal.resize(text.size());
    char* out = normal.data();
    const bool doubleByte = codePage.IsDoubleByte();
    bool secondByte = false;
    // The last byte kept was an "=" that starts a character and no space has been absorbed
    // after it yet.
    bool afterEquals = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = LoweredByte(text[i]);
        if (secondByte) {
            secondByte = false;
            *out++ = byte;
            afterEquals = false;
            continue;
        }
        if (byte == ' ' && i + 1 < text.size() && text[i + 1] == '=') {
            continue;
        }
        if (byte == '\t') {
            continue;
        }
        if (byte == ' ' && afterEquals) {
            afterEquals = false;
            continue;
        }
        *out++ = byte;
        afterEquals = byte == '=';
        secondByte = doubleByte && i + 1 < text.size() &&
                     codePage.IsLeadByte(static_cast<unsigned char>(byte));
    }
    normal.resize(static_cast<std::size_t>(out - normal.data()));
}

// Whether `key` occurs in `text` lower-cased.
bool OccursLowered(std::string_view key, std::string_view text) {
    if (key.empty() || key.size() > text.size()) {
        return false;
    }
    for (std::size_t start = 0; start + key.size() <= text.size(); ++start) {
        std::size_t matched = 0;
        while (matched < key.size() && LoweredByte(text[start + matched]) == key[matched]) {
            ++matched;
        }
        if (matched == key.size()) {
            return true;
        }
    }
    return false;
}

} // namespace

KeyTable::KeyTable(const std::vector<std::string>& keys) {
    std::unordered_set<std::string_view> seen;
    for (const auto& key : keys) {
        if (!key.empty() && seen.insert(key).second) {
            names_.push_back(key);
        }
    }
    std::size_t bucketCount = 64;
    while (bucketCount < names_.size() * 4) {
        bucketCount *= 2;
    }
    buckets_.resize(bucketCount);
    for (std::size_t id = 0; id < names_.size(); ++id) {
        const std::string& name = names_[id];
        nameWordStart_.push_back(nameWords_.size());
        for (std::size_t at = 0; at < name.size(); at += 8) {
            nameWords_.push_back(
                LoadWord(name.data() + at, std::min<std::size_t>(name.size() - at, 8), name));
        }
        quickTest_ = quickTest_ && std::none_of(name.begin(), name.end(), IsKeyBlank) &&
                     name.size() <= kLongestFiltered;
        keysAreAscii_ = keysAreAscii_ && std::none_of(name.begin(), name.end(), [](char byte) {
                            return static_cast<unsigned char>(byte) >= 0x80;
                        });
        if (name.size() <= kLongestFiltered) {
            lengthsByLastByte_[static_cast<unsigned char>(name.back())] |= std::uint64_t{1}
                                                                           << name.size();
        }
        std::size_t group = 0;
        while (group < id &&
               (names_[group].size() != name.size() || names_[group].back() != name.back())) {
            ++group;
        }
        group = group < id ? shapeGroupOf_[group] : shapeGroupSizes_.size();
        if (group == shapeGroupSizes_.size()) {
            shapeGroupSizes_.push_back(0);
        }
        shapeGroupOf_.push_back(static_cast<std::uint16_t>(group));
        ++shapeGroupSizes_[group];
        std::size_t bucket = BucketOf(name.size(), name.front(), name.back(), bucketCount);
        while (buckets_[bucket] != 0) {
            bucket = (bucket + 1) & (bucketCount - 1);
        }
        buckets_[bucket] = static_cast<std::uint32_t>(id + 1);
    }
}

std::optional<std::size_t> KeyTable::IdOf(std::string_view key) const {
    for (std::size_t id = 0; id < names_.size(); ++id) {
        if (names_[id] == key) {
            return id;
        }
    }
    return std::nullopt;
}

inline std::optional<std::size_t> KeyTable::IdOfLowered(std::string_view keyPart,
                                                        std::string_view readable,
                                                        const ShapeTable& shapes) const {
    const std::size_t size = keyPart.size();
    if (size == 0 || size > kLongestFiltered) {
        return std::nullopt;
    }
    const char last = LoweredByte(keyPart.back());
    if (((shapes[static_cast<unsigned char>(last)] >> size) & 1) == 0) {
        return std::nullopt;
    }
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t bucket = BucketOf(size, LoweredByte(keyPart.front()), last, buckets_.size());
         buckets_[bucket] != 0; bucket = (bucket + 1) & mask) {
        const std::size_t id = buckets_[bucket] - 1;
        if (names_[id].size() == size &&
            EqualsLoweredWords(keyPart, readable, &nameWords_[nameWordStart_[id]])) {
            return id;
        }
    }
    return std::nullopt;
}

SourceIndex::SourceIndex(const KeyTable& keys, const CodePage& codePage)
    : keys_(keys), codePage_(codePage), values_(keys.Size()), unsetShapes_(keys.lengthsByLastByte_),
      unsetInShapeGroup_(keys.shapeGroupSizes_), missing_(keys.Size()) {
    // Room for the values of a typical preset, so that they are not moved as they come in.
    valueBytes_.reserve(1024);
}

std::optional<std::size_t> SourceIndex::BlankFreeCandidate(std::string_view keyPart) const {
    std::string blankFree;
    std::copy_if(keyPart.begin(), keyPart.end(), std::back_inserter(blankFree),
                 [](char byte) { return !IsKeyBlank(byte); });
    return keys_.IdOfLowered(blankFree, blankFree, unsetShapes_);
}

bool SourceIndex::Add(std::string_view line) {
    if (missing_ == 0) {
        return false;
    }
    const std::string_view trimmed = TrimBlanksView(line);
    const std::size_t equals = trimmed.find('=');
    // The first "=" of the trimmed line is the line's own first "=": the trim removes no "=".
    if (equals == std::string_view::npos || equals == 0) {
        return true;
    }
    if (!keys_.QuickTestApplies()) {
        return SetFromNormalised(trimmed, std::nullopt);
    }
    std::string_view keyPart = trimmed.substr(0, equals);
    while (IsKeyBlank(keyPart.back())) {
        keyPart.remove_suffix(1);
    }
    auto candidate = keys_.IdOfLowered(keyPart, line, unsetShapes_);
    if (!candidate && std::any_of(keyPart.begin(), keyPart.end(), IsKeyBlank)) {
        candidate = BlankFreeCandidate(keyPart);
    }
    if (!candidate || values_[*candidate].offset != kUnset) {
        return true;
    }
    return SetCandidate(*candidate, trimmed, equals);
}

void SourceIndex::AddText(std::string_view bytes) {
    const bool quickTest = keys_.QuickTestApplies();
    std::size_t at = 0;
    while (at < bytes.size() && bytes[at] != '\0' && missing_ > 0) {
        const ScannedLine line = ScanLine(bytes, at);
        at = line.end;
        if (at < bytes.size() && bytes[at] == '\r') {
            ++at;
        }
        if (at < bytes.size() && bytes[at] == '\n') {
            ++at;
        }
        // The first "=" of the trimmed line is the line's own first "=": the trim removes no
        // "=". Lines without one, or with nothing before it, set nothing.
        if (line.equals == std::string_view::npos || line.equals == line.start) {
            continue;
        }
        const std::string_view text = bytes.substr(line.start, line.end - line.start);
        const std::size_t equals = line.equals - line.start;
        if (!quickTest) {
            SetFromNormalised(TrimBlanksView(text), std::nullopt);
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
            SetCandidate(*candidate, TrimBlanksView(text), equals);
        }
    }
}

bool SourceIndex::SetCandidate(std::size_t id, std::string_view trimmed, std::size_t equals) {
    // The usual shape, "Key = value" or "Key=value", is settled without the full rule: the
    // key part is the key itself (ASCII, so no byte of it starts a two-byte character) with at
    // most one space before "=", so the normal form's key is the candidate's, and it occurs at
    // the start of the line.
    const std::size_t keySize = keys_.NameOf(id).size();
    const bool plainKeyPart =
        keys_.KeysAreAscii() &&
        (equals == keySize || (equals == keySize + 1 && trimmed[keySize] == ' '));
    if (plainKeyPart && SetSimpleValue(id, trimmed.substr(equals + 1))) {
        return missing_ > 0;
    }
    return SetFromNormalised(trimmed, id);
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

bool SourceIndex::SetFromNormalised(std::string_view trimmed,
                                    std::optional<std::size_t> candidate) {
    NormaliseLoweredInto(trimmed, codePage_, normal_);
    const auto normalEquals = normal_.find('=');
    if (normalEquals == std::string::npos) {
        return true;
    }
    const std::string_view key = std::string_view(normal_).substr(0, normalEquals);
    // With the quick test the only key the line can set is the candidate's.
    const auto id =
        candidate ? (keys_.NameOf(*candidate) == key ? candidate : std::nullopt) : keys_.IdOf(key);
    if (!id || values_[*id].offset != kUnset || !OccursLowered(key, trimmed)) {
        return true;
    }
    return Set(*id, std::string_view(normal_).substr(normalEquals + 1));
}

bool SourceIndex::Set(std::size_t id, std::string_view value) {
    MarkSet(id, valueBytes_.size(), value.size());
    valueBytes_.append(value);
    return missing_ > 0;
}

void SourceIndex::MarkSet(std::size_t id, std::size_t offset, std::size_t size) {
    values_[id] = {offset, size};
    --missing_;
    const std::string& name = keys_.NameOf(id);
    if (keys_.QuickTestApplies() && --unsetInShapeGroup_[keys_.shapeGroupOf_[id]] == 0) {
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
