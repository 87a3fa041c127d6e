#include "engine/source_index.h"

#include "engine/line_list.h"
#include "engine/text.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace morvane {
namespace {

bool IsKeyBlank(char byte) {
    return byte == ' ' || byte == '\t';
}

char LoweredByte(char byte) {
    return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : byte;
}

// The eight bytes of `text` from `at` as one word; past the end of `text` the bytes are
// zero. Reads only inside `text`: a short tail is read as the last eight bytes of the text,
// shifted, and a text of fewer than eight bytes byte by byte, in registers.
std::uint64_t WordAt(std::string_view text, std::size_t at) {
    const std::size_t count = text.size() - at;
    std::uint64_t word = 0;
    if (count >= 8) {
        std::memcpy(&word, text.data() + at, 8);
    } else if (text.size() >= 8) {
        std::memcpy(&word, text.data() + text.size() - 8, 8);
        word >>= 8 * (8 - count);
    } else {
        for (std::size_t i = count; i-- > 0;) {
            word = (word << 8) | static_cast<unsigned char>(text[at + i]);
        }
    }
    return word;
}

// A hash of a key as the table compares keys: letters in either case hash alike. Reads the
// first and last eight bytes as words, so a key costs a few instructions whatever its length.
std::uint64_t HashKey(std::string_view key) {
    constexpr std::uint64_t kCaseBits = 0x2020202020202020ull;
    const std::uint64_t first = WordAt(key, 0);
    const std::uint64_t last = key.size() >= 8 ? WordAt(key, key.size() - 8) : 0;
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

// Whether a space or a tab stands anywhere in `text`.
bool HasKeyBlank(std::string_view text) {
    for (std::size_t at = 0; at < text.size(); at += 8) {
        const std::uint64_t word = WordAt(text, at);
        if ((ZeroBytes(word ^ 0x2020202020202020ull) | ZeroBytes(word ^ 0x0909090909090909ull)) !=
            0) {
            return true;
        }
    }
    return false;
}

// `text` lowered equals `words`, a lower-case key of `size` bytes stored as zero-padded words.
bool EqualsLoweredWords(std::string_view text, const std::vector<std::uint64_t>& words,
                        std::size_t size) {
    if (text.size() != size) {
        return false;
    }
    for (std::size_t word = 0; word * 8 < size; ++word) {
        if (LoweredWord(WordAt(text, word * 8)) != words[word]) {
            return false;
        }
    }
    return true;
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
        std::vector<std::uint64_t>& words = nameWords_.emplace_back((name.size() + 7) / 8);
        for (std::size_t word = 0; word < words.size(); ++word) {
            words[word] = WordAt(name, word * 8);
        }
        quickTest_ = quickTest_ && std::none_of(name.begin(), name.end(), IsKeyBlank) &&
                     name.size() <= kLongestFiltered;
        if (name.size() <= kLongestFiltered) {
            shapes_.set(name.size() * 256 + static_cast<unsigned char>(name.back()));
        }
        const std::uint64_t hash = HashKey(name);
        std::size_t slot = hash & (slots_.size() - 1);
        while (slots_[slot].used) {
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = {hash, id, true};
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

std::optional<std::size_t> KeyTable::IdOfBlankFreeLowered(std::string_view keyPart) const {
    // Usually the key part is the key and the blanks before "=": then it is looked at where
    // it stands. A key part with blanks inside is copied without them first.
    while (!keyPart.empty() && IsKeyBlank(keyPart.back())) {
        keyPart.remove_suffix(1);
    }
    std::string blankFree;
    if (HasKeyBlank(keyPart)) {
        for (const char byte : keyPart) {
            if (!IsKeyBlank(byte)) {
                blankFree.push_back(byte);
            }
        }
        keyPart = blankFree;
    }
    if (keyPart.empty() || keyPart.size() > kLongestFiltered ||
        !shapes_.test(keyPart.size() * 256 +
                      static_cast<unsigned char>(LoweredByte(keyPart.back())))) {
        return std::nullopt;
    }
    const std::uint64_t hash = HashKey(keyPart);
    for (std::size_t slot = hash & (slots_.size() - 1); slots_[slot].used;
         slot = (slot + 1) & (slots_.size() - 1)) {
        const std::size_t id = slots_[slot].id;
        if (slots_[slot].hash == hash &&
            EqualsLoweredWords(keyPart, nameWords_[id], names_[id].size())) {
            return id;
        }
    }
    return std::nullopt;
}

SourceIndex::SourceIndex(const KeyTable& keys, const CodePage& codePage)
    : keys_(keys), codePage_(codePage), values_(keys.Size()), missing_(keys.Size()) {}

bool SourceIndex::Add(std::string_view line) {
    if (missing_ == 0) {
        return false;
    }
    const std::string_view trimmed = TrimBlanksView(line);
    const auto equals = trimmed.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return true;
    }
    std::optional<std::size_t> candidate;
    if (keys_.QuickTestApplies()) {
        candidate = keys_.IdOfBlankFreeLowered(trimmed.substr(0, equals));
        if (!candidate || values_[*candidate]) {
            return true;
        }
    }

    // A candidate: the exact rule decides.
    NormaliseLoweredInto(trimmed, codePage_, normal_);
    const auto normalEquals = normal_.find('=');
    if (normalEquals == std::string::npos) {
        return true;
    }
    const std::string_view key = std::string_view(normal_).substr(0, normalEquals);
    // With the quick test the only key the line can set is the candidate's.
    const auto id =
        candidate ? (keys_.NameOf(*candidate) == key ? candidate : std::nullopt) : keys_.IdOf(key);
    if (!id || values_[*id] || !OccursLowered(key, trimmed)) {
        return true;
    }
    values_[*id] = normal_.substr(normalEquals + 1);
    --missing_;
    return missing_ > 0;
}

const std::string* SourceIndex::Find(std::size_t id) const {
    return id < values_.size() && values_[id] ? &*values_[id] : nullptr;
}

} // namespace morvane
