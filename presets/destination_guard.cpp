#include "presets/destination_guard.h"

namespace morvane {

void DestinationGuard::Check(const std::string& source, const std::string& destination,
                             const std::optional<FileIdentity>& there) const {
    if (!there) {
        return;
    }
    if (there == IdentityOfFile(source) && SameFile(source, destination)) {
        throw DestinationRefused("Not converted \"" + source + "\": it is the file \"" +
                                 destination + "\" that its conversion would write");
    }
    const auto earlier = written_.find(*there);
    if (earlier != written_.end() && IdentityOfEntry(earlier->second.destination) == there &&
        SameFile(earlier->second.destination, destination)) {
        throw DestinationRefused("Not converted \"" + source + "\": \"" + destination +
                                 "\" was written from \"" + earlier->second.source +
                                 "\" in this run and is kept");
    }
}

void DestinationGuard::Record(const std::string& source, const std::string& destination,
                              const FileIdentity& written) {
    written_[written] = {source, destination};
}

} // namespace morvane
