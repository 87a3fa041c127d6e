#pragma once

#include "ui/core/default_folders.h"

#include <optional>
#include <string>
#include <vector>

namespace morvane {

// Where the two boxes' folders are kept from one run of the window to the next.
class FolderMemory {
public:
    virtual ~FolderMemory() = default;
    // The folders the window showed when it last closed; none before its first close.
    virtual std::optional<FolderDefaults> Recall() const = 0;
    virtual void Remember(const FolderDefaults& folders) = 0;
};

// The folders a start shows: those the window last closed with, else the usual defaults. A
// folder the program is started with (the shell's "open with", a folder dropped on its icon)
// goes in the upper box; other arguments are not folders to show.
FolderDefaults FoldersToShow(const FolderMemory& memory,
                             const std::vector<std::string>& arguments = {});

} // namespace morvane
