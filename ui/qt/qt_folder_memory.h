#pragma once

#include "ui/core/folder_memory.h"

namespace morvane {

// The folders kept in the user's settings (QSettings: ~/.config/Morvane/Morvane.conf on Linux).
class QtFolderMemory : public FolderMemory {
public:
    std::optional<FolderDefaults> Recall() const override;
    void Remember(const FolderDefaults& folders) override;
};

} // namespace morvane
