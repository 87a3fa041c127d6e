#include "cli/progress.h"

#include <ostream>
#include <string>

namespace morvane::cli {

Progress::Progress(std::ostream& terminal, bool enabled, std::size_t total)
    : terminal_(terminal), enabled_(enabled && total > 1), total_(total) {}

// The line is drawn again from its start; it never gets shorter while it is shown, and it is
// cleared with blanks, so no terminal needs to understand escape codes.
void Progress::Show(std::size_t done) {
    if (!enabled_) {
        return;
    }
    const std::string line = std::to_string(done) + " / " + std::to_string(total_);
    terminal_ << '\r' << line << std::flush;
    shownWidth_ = line.size();
}

void Progress::Clear() {
    if (shownWidth_ > 0) {
        terminal_ << '\r' << std::string(shownWidth_, ' ') << '\r' << std::flush;
        shownWidth_ = 0;
    }
}

} // namespace morvane::cli
