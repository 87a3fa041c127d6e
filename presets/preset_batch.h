#pragma once

#include "engine/conversion.h"
#include "presets/preset_files.h"
#include "presets/preset_packs.h"

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

// One batch of conversions, for every front end: the presets gathered from files, folders and
// archives are read, passed over or converted, and written into the destination folder, each
// decision made here once, in the presets' order; a listener hears what became of each.
namespace morvane {

// What to do with a file already at an output's name.
enum class Existing { Replace, Skip, Rename };

// What became of one preset: written (or, in a dry run, would be); kept as it was, for a file
// of its name was there; passed over, being no preset of the kind converted; failed.
enum class Outcome { Converted, Kept, Skipped, Failed };

struct BatchPolicy {
    Output output = Output::Modern;
    // The code page of the presets' texts, and of names in an archive not marked as UTF-8.
    CodePage codePage = CodePage::SingleByte();
    std::string destinationFolder;
    Existing existing = Existing::Replace;
    // Takes every decision and writes nothing.
    bool dryRun = false;
    // Ends the batch at the first preset that fails; else it goes on past failures.
    bool stopAtFirstFailure = false;
    // Every file is converted line by line for the template outputs, whatever it holds (the
    // window's template commands); else what is not a develop preset is passed over.
    bool convertEveryFile = false;
    // Each output's report of what became of the source's settings is wanted.
    bool wantReport = false;
    // The group every modern output is listed under, in place of its folder's name.
    std::string group;
};

// What became of one preset, as the listener hears it.
struct PresetResult {
    const PresetInput& preset;
    Outcome outcome;
    // The output's path (for Kept, the path that was there); empty when none was chosen.
    std::string destination;
    // Why it was kept, passed over or failed, in the words of its messages.
    std::string reason;
    // A file stood at the output's name and was replaced.
    bool replaced = false;
    // What became of the source's settings, when asked for and converted.
    const ConversionReport* report = nullptr;
    // The failure itself, for those who show it in their own way.
    std::exception_ptr failure;
};

// Hears a batch go, on the thread that runs it.
class BatchListener {
public:
    virtual ~BatchListener() = default;
    // Asked before each preset: true to end the batch there.
    virtual bool StopWanted() { return false; }
    // What the user should know of a preset that is converted all the same.
    virtual void Warned(const PresetInput& /*preset*/, const std::string& /*warning*/) {}
    // What became of a preset.
    virtual void Heard(const PresetResult& result) = 0;
};

struct BatchCounts {
    std::size_t converted = 0;
    std::size_t kept = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
    // Ended before its last preset: at a failure, or when the listener wanted it.
    bool stopped = false;
};

// Converts `presets` in order into the policy's destination folder, which must exist. Writes
// go through the destination folder held open, into folders made inside it without following a
// link; every file is written whole under its name or not at all; no output replaces its own
// source or another output of the batch. Throws FileCreateError when the destination folder
// cannot be opened, Interrupted when a request to stop came (the preset in hand leaves nothing).
BatchCounts RunBatch(const std::vector<PresetInput>& presets, const BatchPolicy& policy,
                     BatchListener& listener);

} // namespace morvane
