#pragma once

#include "engine/conversion.h"
#include "presets/preset_files.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace morvane::cli {

struct ConvertOptions {
    Output output = Output::Old;
    CodePage codePage = SystemCodePage();
    std::string destinationFolder;
    // Preset files, and folders whose presets are all converted.
    std::vector<std::string> inputs;
    bool stopOnError = false;
    bool showProgress = false;
    // Print, after each written file, what became of the source's settings.
    bool report = false;
};

// Converts every input into the destination folder; returns the exit status.
int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err);

// Prints the preset names of a folder in scan order; returns the exit status.
int RunList(const std::string& folder, std::ostream& out, std::ostream& err);

} // namespace morvane::cli
