/*
 * Refuses an output that would land on its own source or on a file recorded earlier in the run.
 * Check comes before a write, and Record after it with the identity the write gave.
 */
#include "presets/destination_guard.h"

namespace morvane {

void DestinationGuard::Check(const std::string& source, const OutputPlace& place,
                             const std::optional<FileIdentity>& there) const {
    if (!there) {
        return;
    }
    // The identities are compared first; the full question is asked only when they agree.
    if (there == IdentityOfFile(source) && outputs_.SameFile(source, place.path)) {
        throw DestinationRefused("Not converted \"" + source + "\": it is the file \"" +
                                 place.path + "\" that its conversion would write");
    }
    const auto earlier = written_.find(*there);
    if (earlier != written_.end() && outputs_.EntryAt(earlier->second.place) == there &&
        outputs_.SameFile(earlier->second.place.path, place.path)) {
        throw DestinationRefused("Not converted \"" + source + "\": \"" + place.path +
                                 "\" was written from \"" + earlier->second.source +
                                 "\" in this run and is kept");
    }
}

void DestinationGuard::Record(const std::string& source, const OutputPlace& place,
                              const FileIdentity& written) {
    // A number met again takes the newer source and place.
    written_[written] = {source, place};
}

} // namespace morvane
