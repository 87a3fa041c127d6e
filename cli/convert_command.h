#pragma once

#include "engine/conversion.h"
#include "presets/message_catalog.h"
#include "presets/preset_batch.h"
#include "presets/preset_files.h"
#include "presets/preset_packs.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace morvane::cli {

struct ConvertOptions {
    Output output = Output::Modern;
    // The output was asked for; else it follows the inputs: Camera Raw presets alone go back
    // to .lrtemplate.
    bool outputGiven = true;
    CodePage codePage = SystemCodePage();
    std::string destinationFolder;
    // Create the destination folder (and those above it) when it does not exist.
    bool makeDestination = false;
    // Preset files, archives, and folders whose presets are all converted.
    std::vector<std::string> inputs;
    // Folders stand for their whole tree; the outputs keep its folders.
    bool recursive = false;
    bool stopOnError = false;
    bool showProgress = false;
    // Print, after each written file, what became of the source's settings.
    bool report = false;
    Existing existing = Existing::Replace;
    // Say what would be done, and do nothing.
    bool dryRun = false;
    // Print nothing but errors (and the JSON lines when asked for).
    bool quiet = false;
    // One JSON object per preset on standard output, for scripts.
    bool json = false;
    // The group every modern output is listed under, in place of its folder's name.
    std::string group;
    // The language of the messages (the JSON lines stay as they are, for scripts).
    Language language = Language::English;
};

// Converts every input into the destination folder; returns the exit status.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);

// Prints the presets of folders and archives in scan order: the names of a folder's own
// presets (with `recursive`, the paths of its whole tree's presets, relative to it), the paths
// of an archive's presets under the archive's folder; returns the exit status.
int RunList(const std::vector<std::string>& inputs, const GatherOptions& options, std::ostream& out,
            std::ostream& err, Language language = Language::English);

} // namespace morvane::cli
