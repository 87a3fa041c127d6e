#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// A zip member's name exactly as the archive stores it, where the archive declares it UTF-8
// (the member's UTF-8 flag), with the size of its contents.
struct StoredZipName {
    std::string utf8;
    std::uint64_t size = 0;
};

// The names of the zip at `path`, one for each member in the order the members' data sit in
// the file (the order the archive library reads them in), none for a member whose name is not
// declared UTF-8. Empty when `path` holds no zip directory this reads; never throws for what
// the file holds (a damaged directory is simply not used).
//
// The archive library gives UTF-8 names in Unicode's composed form, whatever the archive holds;
// a pack zipped on a Mac stores decomposed names, as the folders it was zipped from had them.
// These names let such a pack give the same names whether it is read zipped or unzipped.
std::vector<std::optional<StoredZipName>> StoredZipNames(const std::string& path);

// Whether `stored` can be the name the archive library gave as `given` for the same member:
// every ASCII character (folder separators, dots, letters) the same, with each run beyond ASCII
// in `given` standing where `stored` has one too, perhaps after a letter, as a composed and a
// decomposed form of one name differ.
bool SameMemberName(const std::string& stored, const std::string& given);

} // namespace morvane
