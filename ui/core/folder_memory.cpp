/*
 * Chooses the starting folders from memory or defaults, then lets a lone existing folder argument
 * replace the source.
 */
#include "ui/core/folder_memory.h"

#include "platform/files.h"

namespace morvane {

FolderDefaults FoldersToShow(const FolderMemory& memory,
                             const std::vector<std::string>& arguments) {
    // DefaultFolders() runs even when Recall() has a value, as value_or's argument is evaluated
    // first.
    FolderDefaults folders = memory.Recall().value_or(DefaultFolders());
    if (arguments.size() == 1 && FolderExists(arguments.front())) {
        folders.source = arguments.front();
    }
    return folders;
}

} // namespace morvane
