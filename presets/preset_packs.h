#pragma once

#include "engine/text/code_page.h"

#include <string>
#include <string_view>
#include <vector>

// Finding the presets a run or the window is given: in files, folders (their own presets, or
// their whole tree) and archives, each with where its output goes and its group.
namespace morvane {

// One preset to convert: a file, or a file inside an archive.
struct PresetInput {
    // The path shown in messages; for an archive member, the archive's path, "/" and the
    // member's path inside it.
    std::string shown;
    // The file to read; empty for an archive member.
    std::string file;
    // For an archive member: the archive, and the member's path inside it.
    std::string archive;
    std::string member;
    // Where under the destination folder the output goes ("" for the folder itself), with
    // the system's delimiters.
    std::string relativeFolder;
    // The name of the folder (or archive folder) that holds the preset, as Lightroom names
    // the group of a preset it migrates; "User Presets" for its own root folder, "Develop
    // Presets", and for a preset given alone from the current folder.
    std::string group;
    // The file name: what the output is named after.
    std::string name;
    // Named on the command line rather than found in a folder or an archive.
    bool named = false;
};

struct GatherOptions {
    // The code page of names in a zip archive that does not mark them as UTF-8.
    CodePage archiveCodePage;
    // Folders stand for their whole tree, archives always do.
    bool recursive = false;
    // The extension of the presets looked for (in either case): Lightroom's, or ".xmp" for
    // Camera Raw's.
    std::string_view presetExtension = ".lrtemplate";
    // A folder's presets and subfolders in the order Windows lists them (by name, letters'
    // case aside), the same on every system; else in the order the file system yields them.
    bool inNameOrder = false;
};

// What a run's inputs stand for: their presets, and the inputs (or parts of them) that could
// not be read, each a message naming it and the reason.
struct GatheredPresets {
    std::vector<PresetInput> presets;
    std::vector<std::string> failures;
};

// What the inputs stand for, in order: a file itself, a folder its presets (directly inside,
// or in its whole tree), an archive the presets in it. Folder links are followed once each,
// never round a loop. A folder or an archive that cannot be read (or a subfolder, or an
// archive member's name) is a failure of its own; the other inputs are gathered all the same.
GatheredPresets GatherPresets(const std::vector<std::string>& inputs, const GatherOptions& options);

// How many presets the subfolders of `folder` hold, for the hint that --recursive finds them.
std::size_t PresetsInSubfolders(const std::string& folder, const CodePage& codePage,
                                std::string_view presetExtension = ".lrtemplate");

// What the subfolders of a folder hold, looked at without walking a whole drive: the presets
// in the first `folderLimit` folders below it (nearest first), and whether that was all of
// them. Folders that cannot be read are passed over.
struct PresetsBelow {
    std::size_t count = 0;
    bool complete = true;
};
PresetsBelow PresetsInSubfoldersWithin(const std::string& folder, std::size_t folderLimit);

// The file names of the presets directly in `folder`, in the order the file system yields
// them, as the window lists them: empty when it is no folder or cannot be read.
std::vector<std::string> ListPresetNames(const std::string& folder);

} // namespace morvane
