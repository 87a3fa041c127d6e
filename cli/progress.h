#pragma once

#include <cstddef>
#include <iosfwd>

namespace morvane::cli {

// "converted / total" kept on one terminal line, cleared before any other message.
class Progress {
public:
    Progress(std::ostream& terminal, bool enabled, std::size_t total);
    void Show(std::size_t done);
    void Clear();

private:
    std::ostream& terminal_;
    bool enabled_;
    std::size_t total_;
    // The width of the line on the terminal; 0 when none is shown.
    std::size_t shownWidth_ = 0;
};

} // namespace morvane::cli
