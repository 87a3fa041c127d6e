#include "cli/progress.h"

#include <ostream>

namespace morvane::cli {

Progress::Progress(std::ostream& terminal, bool enabled, std::size_t total)
    : terminal_(terminal), enabled_(enabled && total > 1), total_(total) {}

void Progress::Show(std::size_t done) {
    if (!enabled_) {
        return;
    }
    terminal_ << "\r\033[K" << done << " / " << total_ << std::flush;
    shown_ = true;
}

void Progress::Clear() {
    if (shown_) {
        terminal_ << "\r\033[K" << std::flush;
        shown_ = false;
    }
}

} // namespace morvane::cli
