#include "engine/modern/setting_names.h"

#include <algorithm>
#include <bit>

namespace morvane {
namespace {

constexpr std::size_t kFirstRepeatedSlots = 16;

// A preset that keeps every name starts with a slot for about one name in this many bytes (a
// typical preset's names then fit without growing), up to `kMostFirstSlots`.
constexpr std::size_t kBytesASlot = 64;
constexpr std::size_t kMostFirstSlots = 1024;

// A hash as the kept names hold it: never 0, which marks an empty slot.
std::uint64_t KeptHash(std::uint64_t hash) {
    return hash == 0 ? 1 : hash;
}

// A hash of a name's length and its first and last eight bytes, in one product: enough to
// tell nearly every name met once that it was, for a third of the full hash's work.
std::uint64_t QuickHash(std::string_view name) {
    using byte_hash::Fold;
    using byte_hash::LittleEndianWord;
    const std::size_t size = name.size();
    const bool long8 = size >= 8;
    const std::uint64_t first =
        long8 ? LittleEndianWord(name.data(), 8) : LittleEndianWord(name.data(), size);
    const std::uint64_t last = long8 ? LittleEndianWord(name.data() + size - 8, 8) : 0;
    return Fold(first ^ byte_hash::kMixes[1], last ^ size ^ byte_hash::kMixes[2]);
}

// The bit of `bits` that stands for a name's quick hash.
std::uint64_t BitOf(const std::vector<std::uint64_t>& bits, std::uint64_t quick) {
    return (bits[(quick >> 6) & (bits.size() - 1)] >> (quick & 63)) & 1;
}

std::size_t FirstSlots(bool keepsAll, std::size_t presetSize) {
    return keepsAll ? std::clamp(std::bit_ceil(presetSize / kBytesASlot), kFirstRepeatedSlots,
                                 kMostFirstSlots)
                    : kFirstRepeatedSlots;
}

} // namespace

SettingNames::SettingNames(std::size_t presetSize, bool keepsAll)
    : keepsAll_(keepsAll),
      filter_(keepsAll_ ? 0 : std::bit_ceil(std::max<std::size_t>(presetSize / 128, 1))),
      repeatedHashes_(FirstSlots(keepsAll_, presetSize)), repeated_(repeatedHashes_.size()) {
    if (keepsAll_) {
        repeatedNames_.reserve(repeatedHashes_.size() * 8);
    }
}

std::uint64_t SettingNames::BitsOf(std::uint64_t hash) {
    // Four bits of the word, chosen by bits of the hash that do not choose the word.
    return (std::uint64_t{1} << ((hash >> 40) & 63)) | (std::uint64_t{1} << ((hash >> 46) & 63)) |
           (std::uint64_t{1} << ((hash >> 52) & 63)) | (std::uint64_t{1} << (hash >> 58));
}

void SettingNames::Restart() {
    if (touchedAll_) {
        std::fill(filter_.begin(), filter_.end(), 0);
    } else {
        for (const std::uint32_t word : touched_) {
            filter_[word] = 0;
        }
    }
    touched_.clear();
    touchedAll_ = false;
    setAgainLater_.clear();
    count_ = 0;
    repeatedHashes_.assign(kFirstRepeatedSlots, 0);
    repeated_.assign(kFirstRepeatedSlots, Repeated{});
    repeatedCount_ = 0;
    repeatedNames_.clear();
}

void SettingNames::Add(const HashedName& name, NameBytes bytes) {
    const std::uint32_t ordinal = count_++;
    if (keepsAll_) {
        setAgainLater_.push_back(false);
        Keep(name.text, name.hash, ordinal);
        return;
    }
    Waiting& slot = waiting_[ordinal % kWaiting];
    if (ordinal >= kWaiting) {
        Mark(slot);
    }
    slot.hash = name.hash;
    slot.ordinal = ordinal;
    if (bytes == NameBytes::Lasting) {
        slot.name = name.text;
    } else {
        slot.copy.assign(name.text);
        slot.name = slot.copy;
    }
    const std::size_t word = name.hash & (filter_.size() - 1);
    __builtin_prefetch(&filter_[word], 1);
    // A table of many names clears the whole filter when it is over: it has read enough of
    // the preset to pay for that.
    if (!touchedAll_) {
        touchedAll_ = touched_.size() >= filter_.size() / 8;
        touched_.push_back(static_cast<std::uint32_t>(word));
    }
}

void SettingNames::Finish() {
    if (keepsAll_) {
        return;
    }
    const std::uint32_t waiting = std::min<std::uint32_t>(count_, kWaiting);
    for (std::uint32_t ordinal = count_ - waiting; ordinal < count_; ++ordinal) {
        Mark(waiting_[ordinal % kWaiting]);
    }
    repeatedBits_.assign(std::bit_ceil(std::max<std::size_t>(1, repeatedCount_ / 4)), 0);
    for (std::size_t slot = 0; slot < repeated_.size(); ++slot) {
        if (repeatedHashes_[slot] != 0) {
            const std::uint64_t quick =
                QuickHash(std::string_view(repeatedNames_)
                              .substr(repeated_[slot].offset, repeated_[slot].size));
            repeatedBits_[(quick >> 6) & (repeatedBits_.size() - 1)] |= std::uint64_t{1}
                                                                        << (quick & 63);
        }
    }
}

void SettingNames::Mark(const Waiting& waiting) {
    std::uint64_t& word = filter_[waiting.hash & (filter_.size() - 1)];
    const std::uint64_t bits = BitsOf(waiting.hash);
    const bool metBefore = (word & bits) == bits;
    word |= bits;
    if (metBefore) {
        Keep(waiting.name, waiting.hash, waiting.ordinal);
    }
}

void SettingNames::Keep(std::string_view name, std::uint64_t hash, std::uint32_t ordinal) {
    if (2 * (repeatedCount_ + 1) > repeated_.size()) {
        GrowRepeated();
    }
    const std::size_t slot = SlotOf(name, hash);
    if (repeatedHashes_[slot] == 0) {
        repeatedHashes_[slot] = KeptHash(hash);
        repeated_[slot] = {static_cast<std::uint32_t>(repeatedNames_.size()),
                           static_cast<std::uint32_t>(name.size()), 0};
        repeatedNames_.append(name);
        ++repeatedCount_;
    } else if (keepsAll_) {
        setAgainLater_[repeated_[slot].last] = true;
    }
    repeated_[slot].last = ordinal;
}

std::size_t SettingNames::SlotOf(std::string_view name, std::uint64_t hash) const {
    const std::uint64_t kept = KeptHash(hash);
    const std::size_t mask = repeated_.size() - 1;
    for (std::size_t slot = kept & mask;; slot = (slot + 1) & mask) {
        const std::uint64_t there = repeatedHashes_[slot];
        if (there == 0 || (there == kept &&
                           std::string_view(repeatedNames_)
                                   .substr(repeated_[slot].offset, repeated_[slot].size) == name)) {
            return slot;
        }
    }
}

void SettingNames::GrowRepeated() {
    std::vector<std::uint64_t> oldHashes(repeatedHashes_.size() * 2);
    std::vector<Repeated> oldRepeated(repeated_.size() * 2);
    oldHashes.swap(repeatedHashes_);
    oldRepeated.swap(repeated_);
    const std::size_t mask = repeated_.size() - 1;
    for (std::size_t old = 0; old < oldHashes.size(); ++old) {
        if (oldHashes[old] == 0) {
            continue;
        }
        std::size_t slot = oldHashes[old] & mask;
        while (repeatedHashes_[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        repeatedHashes_[slot] = oldHashes[old];
        repeated_[slot] = oldRepeated[old];
    }
}

bool SettingNames::SetAgainLater(std::string_view name, std::uint32_t ordinal) const {
    if (keepsAll_) {
        return setAgainLater_[ordinal];
    }
    if (repeatedCount_ == 0 || BitOf(repeatedBits_, QuickHash(name)) == 0) {
        return false;
    }
    const std::size_t slot = SlotOf(name, HashOfBytes(name, 0));
    return repeatedHashes_[slot] != 0 && repeated_[slot].last > ordinal;
}

} // namespace morvane
