#pragma once

#include "ui/core/default_folders.h"

#include <optional>

namespace morvane {

// Where the two boxes' folders are kept from one run of the window to the next.
class FolderMemory {
public:
    virtual ~FolderMemory() = default;
    // The folders the window showed when it last closed; none before its first close.
    virtual std::optional<FolderDefaults> Recall() const = 0;
    virtual void Remember(const FolderDefaults& folders) = 0;
};

// The folders a start shows: those the window last closed with, else the usual defaults.
inline FolderDefaults FoldersToShow(const FolderMemory& memory) {
    return memory.Recall().value_or(DefaultFolders());
}

} // namespace morvane
