#include "presets/zip_stored_names.h"

#include "engine/text/byte_hash.h"
#include "engine/text/text.h"
#include "platform/file_at_random.h"
#include "platform/file_errors.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace morvane {
namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kMemberSignature = 0x02014b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kEnd64LocatorSize = 20;
constexpr std::size_t kEnd64Size = 56;
constexpr std::size_t kMemberSize = 46;
constexpr std::size_t kLongestComment = 0xffff;
// A directory larger than this is not read for names (a pack's directory holds kilobytes).
constexpr std::uint64_t kLargestDirectory = std::uint64_t{64} << 20;
constexpr std::uint16_t kUtf8Flag = 0x0800;
constexpr std::uint16_t kZip64Field = 0x0001;
constexpr std::uint16_t kUnicodePathField = 0x7075;
constexpr std::uint32_t kInZip64Field = 0xffffffff;

// The `width`-byte little-endian number at `at` in `bytes`.
std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width) {
    return byte_hash::LittleEndianWord(bytes.data() + at, width);
}

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    // How far the file's offsets are shifted (bytes before the zip, as in a self-extractor).
    std::uint64_t shift = 0;
};

std::optional<Directory> FindDirectory(const FileAtRandom& file) {
    const std::uint64_t size = file.Size();
    if (size < kEndSize) {
        return std::nullopt;
    }
    const std::uint64_t tailStart =
        size > kEndSize + kLongestComment ? size - kEndSize - kLongestComment : 0;
    const std::string tail = file.Read(tailStart, static_cast<std::size_t>(size - tailStart));
    for (std::size_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        if (Little(tail, at, 4) != kEndSignature) {
            continue;
        }
        const std::uint64_t endPlace = tailStart + at;
        Directory directory{Little(tail, at + 16, 4), Little(tail, at + 12, 4), 0};
        std::uint64_t directoryEnd = endPlace;
        // A zip with 64-bit sizes has a second end record before this one, found through the
        // locator just before this one: its sizes hold.
        const std::string locator = endPlace >= kEnd64LocatorSize
                                        ? file.Read(endPlace - kEnd64LocatorSize, kEnd64LocatorSize)
                                        : std::string();
        if (locator.size() == kEnd64LocatorSize &&
            Little(locator, 0, 4) == kEnd64LocatorSignature) {
            // Where the locator says, or (behind a self-extractor) just before the locator.
            std::uint64_t end64Place = Little(locator, 8, 8);
            std::string end64 = file.Read(end64Place, kEnd64Size);
            if ((end64.size() != kEnd64Size || Little(end64, 0, 4) != kEnd64Signature) &&
                endPlace >= kEnd64LocatorSize + kEnd64Size) {
                end64Place = endPlace - kEnd64LocatorSize - kEnd64Size;
                end64 = file.Read(end64Place, kEnd64Size);
            }
            if (end64.size() != kEnd64Size || Little(end64, 0, 4) != kEnd64Signature) {
                return std::nullopt;
            }
            directory.size = Little(end64, 40, 8);
            directory.offset = Little(end64, 48, 8);
            directoryEnd = end64Place;
        }
        if (directory.size > directoryEnd || directory.offset > directoryEnd - directory.size) {
            return std::nullopt;
        }
        directory.shift = directoryEnd - directory.size - directory.offset;
        directory.offset += directory.shift;
        return directory;
    }
    return std::nullopt;
}

// One member of the directory: where its data sit, and its name when declared UTF-8.
struct Member {
    std::uint64_t place = 0;
    std::optional<StoredZipName> name;
};

// Reads the member at the front of `rest`, taking it off; none when the directory ends there
// or is damaged.
std::optional<Member> NextMember(std::string_view& rest, std::uint64_t shift) {
    if (rest.size() < kMemberSize || Little(rest, 0, 4) != kMemberSignature) {
        return std::nullopt;
    }
    const auto flags = static_cast<std::uint16_t>(Little(rest, 8, 2));
    std::uint64_t size = Little(rest, 24, 4);
    const std::uint64_t compressedSize = Little(rest, 20, 4);
    std::uint64_t place = Little(rest, 42, 4);
    const auto nameLength = static_cast<std::size_t>(Little(rest, 28, 2));
    const auto extraLength = static_cast<std::size_t>(Little(rest, 30, 2));
    const auto commentLength = static_cast<std::size_t>(Little(rest, 32, 2));
    const std::size_t whole = kMemberSize + nameLength + extraLength + commentLength;
    if (rest.size() < whole) {
        return std::nullopt;
    }
    const std::string_view name = rest.substr(kMemberSize, nameLength);
    std::string_view extra = rest.substr(kMemberSize + nameLength, extraLength);
    bool unicodePath = false;
    while (extra.size() >= 4) {
        const auto field = static_cast<std::uint16_t>(Little(extra, 0, 2));
        const std::size_t length =
            std::min(static_cast<std::size_t>(Little(extra, 2, 2)), extra.size() - 4);
        std::string_view data = extra.substr(4, length);
        if (field == kUnicodePathField) {
            unicodePath = true;
        }
        if (field == kZip64Field) {
            // Present only for the values the fixed fields mark as too large, in this order.
            for (std::uint64_t* value : {&size, static_cast<std::uint64_t*>(nullptr), &place}) {
                const bool marked =
                    value == nullptr ? compressedSize == kInZip64Field : *value == kInZip64Field;
                if (marked && data.size() >= 8) {
                    if (value != nullptr) {
                        *value = Little(data, 0, 8);
                    }
                    data.remove_prefix(8);
                }
            }
        }
        extra.remove_prefix(4 + length);
    }
    rest.remove_prefix(whole);
    Member member{place + shift, std::nullopt};
    // A Unicode path field names the member in place of its name: that name is the library's.
    if ((flags & kUtf8Flag) != 0 && !unicodePath && IsUtf8(name)) {
        member.name = StoredZipName{std::string(name), size};
    }
    return member;
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

std::vector<std::optional<StoredZipName>> StoredZipNames(const std::string& path) {
    try {
        const FileAtRandom file(path);
        const std::optional<Directory> directory = FindDirectory(file);
        if (!directory || directory->size > kLargestDirectory) {
            return {};
        }
        const std::string bytes =
            file.Read(directory->offset, static_cast<std::size_t>(directory->size));
        std::string_view rest = bytes;
        // By the place of each member's data; a second member at the same place is no member
        // the library reads.
        std::map<std::uint64_t, std::optional<StoredZipName>> byPlace;
        while (!rest.empty()) {
            std::optional<Member> member = NextMember(rest, directory->shift);
            if (!member) {
                return {};
            }
            byPlace.emplace(member->place, std::move(member->name));
        }
        std::vector<std::optional<StoredZipName>> names;
        names.reserve(byPlace.size());
        for (auto& [place, name] : byPlace) {
            names.push_back(std::move(name));
        }
        return names;
    } catch (const FileError&) {
        return {};
    }
}

bool SameMemberName(const std::string& stored, const std::string& given) {
    // Every ASCII character sits in both alike; where the given name has characters beyond
    // ASCII, the stored name has characters beyond ASCII too, each perhaps after a letter
    // (a composed character of one form is a letter and its marks in the other).
    const auto beyondAscii = [](const std::string& name, std::size_t at) {
        return at < name.size() && static_cast<unsigned char>(name[at]) >= 0x80;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < given.size() || j < stored.size()) {
        if (i < given.size() && !beyondAscii(given, i)) {
            if (j == stored.size() || stored[j] != given[i]) {
                return false;
            }
            ++i;
            ++j;
            continue;
        }
        if (i == given.size()) {
            return false;
        }
        while (beyondAscii(given, i)) {
            ++i;
        }
        const std::size_t from = j;
        while (beyondAscii(stored, j) ||
               (j < stored.size() && IsAsciiLetter(stored[j]) && beyondAscii(stored, j + 1))) {
            ++j;
        }
        if (j == from || !beyondAscii(stored, j - 1)) {
            return false;
        }
    }
    return true;
}

} // namespace morvane
