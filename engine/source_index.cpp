#include "engine/source_index.h"

#include "engine/line_list.h"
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

// A hash of a key as the table compares keys: letters in either case hash alike. Reads the
// first and last eight bytes as words, so a key costs a few instructions whatever its length.
std::uint64_t HashKey(std::string_view key, std::string_view readable) {
    constexpr std::uint64_t kCaseBits = 0x2020202020202020ull;
    const std::uint64_t first =
        LoadWord(key.data(), std::min<std::size_t>(key.size(), 8), readable);
    const std::uint64_t last =
        key.size() >= 8 ? LoadWord(key.data() + key.size() - 8, 8, readable) : 0;
    const std::uint64_t mixed = ((first | kCaseBits) * 0x9E3779B97F4A7C15ull) ^
                                ((last | kCaseBits) * 0xC2B2AE3D27D4EB4Full) ^ key.size();
    return mixed ^ (mixed >> 29);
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
    for (std::size_t at = 0; at < text.size(); at += 8) {
        const std::size_t count = std::min<std::size_t>(text.size() - at, 8);
        if (LoweredWord(LoadWord(text.data() + at, count, readable)) != *words++) {
            return false;
        }
    }
    return true;
}

// Position of the first byte above 32 in `line` before `limit`, or `limit`. `line` lies
// inside `readable`; eight bytes are looked at at once wherever `readable` allows.
std::size_t FirstNonBlank(std::string_view line, std::size_t limit, std::string_view readable) {
    const char* const readableEnd = readable.data() + readable.size();
    std::size_t at = 0;
    for (; at < limit && readableEnd - (line.data() + at) >= 8; at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, 8);
        // A byte is above 32 when its high bit is set or its low seven bits plus 0x5F carry
        // into the high bit; no byte carries into the next.
        const std::uint64_t above32 =
            (((word & 0x7F7F7F7F7F7F7F7Full) + 0x5F5F5F5F5F5F5F5Full) | word) &
            0x8080808080808080ull;
        if (above32 != 0) {
            return std::min(at + static_cast<std::size_t>(std::countr_zero(above32)) / 8, limit);
        }
    }
    while (at < limit && static_cast<unsigned char>(line[at]) <= 32) {
        ++at;
    }
    return at;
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
    std::size_t capacity = 16;
    while (capacity < names_.size() * 4) {
        capacity *= 2;
    }
    slots_.resize(capacity);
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
        const std::uint64_t hash = HashKey(name, name);
        std::size_t slot = hash & (slots_.size() - 1);
        while (slots_[slot].size != 0) {
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = {hash, static_cast<std::uint32_t>(id),
                        static_cast<std::uint32_t>(name.size())};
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

std::optional<std::size_t> KeyTable::IdOfLowered(std::string_view keyPart,
                                                 std::string_view readable) const {
    const std::size_t size = keyPart.size();
    if (size == 0 || size > kLongestFiltered ||
        ((lengthsByLastByte_[static_cast<unsigned char>(LoweredByte(keyPart.back()))] >> size) &
         1) == 0) {
        return std::nullopt;
    }
    const std::uint64_t hash = HashKey(keyPart, readable);
    for (std::size_t slot = hash & (slots_.size() - 1); slots_[slot].size != 0;
         slot = (slot + 1) & (slots_.size() - 1)) {
        const Slot& entry = slots_[slot];
        if (entry.hash == hash && entry.size == size &&
            EqualsLoweredWords(keyPart, readable, &nameWords_[nameWordStart_[entry.id]])) {
            return entry.id;
        }
    }
    return std::nullopt;
}

SourceIndex::SourceIndex(const KeyTable& keys, const CodePage& codePage)
    : keys_(keys), codePage_(codePage), values_(keys.Size()), missing_(keys.Size()) {}

std::optional<std::size_t> SourceIndex::Candidate(std::string_view keyPart,
                                                  std::string_view readable) const {
    // Usually the key part is the key and the blanks before "=": then it is looked up where
    // it stands. Only a key part with blanks inside is copied without them.
    while (!keyPart.empty() && IsKeyBlank(keyPart.back())) {
        keyPart.remove_suffix(1);
    }
    if (const auto id = keys_.IdOfLowered(keyPart, readable)) {
        return id;
    }
    if (std::none_of(keyPart.begin(), keyPart.end(), IsKeyBlank)) {
        return std::nullopt;
    }
    std::string blankFree;
    std::copy_if(keyPart.begin(), keyPart.end(), std::back_inserter(blankFree),
                 [](char byte) { return !IsKeyBlank(byte); });
    return keys_.IdOfLowered(blankFree, blankFree);
}

bool SourceIndex::Add(std::string_view line) {
    return AddLine(line, line.find('='), line);
}

void SourceIndex::AddText(std::string_view bytes) {
    ForEachLineMarked(bytes, '=', [&](std::string_view line, std::size_t equals) {
        return AddLine(line, equals, bytes);
    });
}

bool SourceIndex::AddLine(std::string_view line, std::size_t equals, std::string_view readable) {
    if (missing_ == 0) {
        return false;
    }
    // The first "=" of the trimmed line is the line's own first "=": the trim removes no "=".
    if (equals == std::string_view::npos) {
        return true;
    }
    const std::size_t start = FirstNonBlank(line, equals, readable);
    if (start == equals) {
        return true;
    }
    line.remove_prefix(start);
    equals -= start;
    if (!keys_.QuickTestApplies()) {
        return SetFromNormalised(TrimBlanksView(line), std::nullopt);
    }
    const std::string_view keyPart = line.substr(0, equals);
    const auto candidate = Candidate(keyPart, readable);
    if (!candidate || values_[*candidate].offset != kUnset) {
        return true;
    }
    const std::string_view trimmed = TrimBlanksView(line);
    // The usual shape, "Key = value" or "Key=value", is settled without the full rule: the
    // key part is the key itself (ASCII, so no byte of it starts a two-byte character) with at
    // most one space before "=", so the normal form's key is the candidate's, and it occurs at
    // the start of the line.
    const std::size_t keySize = keys_.NameOf(*candidate).size();
    const bool plainKeyPart =
        keys_.KeysAreAscii() &&
        (keyPart.size() == keySize || (keyPart.size() == keySize + 1 && keyPart.back() == ' '));
    if (plainKeyPart && SetSimpleValue(*candidate, trimmed.substr(equals + 1))) {
        return missing_ > 0;
    }
    return SetFromNormalised(trimmed, candidate);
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
    values_[id] = {start, valueBytes_.size() - start};
    --missing_;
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
    values_[id] = {valueBytes_.size(), value.size()};
    valueBytes_.append(value);
    --missing_;
    return missing_ > 0;
}

std::optional<std::string_view> SourceIndex::Find(std::size_t id) const {
    if (id >= values_.size() || values_[id].offset == kUnset) {
        return std::nullopt;
    }
    return std::string_view(valueBytes_).substr(values_[id].offset, values_[id].size);
}

} // namespace morvane
