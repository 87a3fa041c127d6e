#pragma once

#include "ui/core/folder_memory.h"

namespace morvane {

// The folders kept in the user's part of the registry: HKEY_CURRENT_USER\Software\Morvane,
// values SourceFolder and DestinationFolder.
class Win32FolderMemory : public FolderMemory {
public:
    std::optional<FolderDefaults> Recall() const override;
    void Remember(const FolderDefaults& folders) override;
};

} // namespace morvane
