#pragma once

#include "engine/conversion.h"
#include "presets/preset_packs.h"

#include <string>
#include <vector>

// Which way a run converts: the output asked for, or, when none was, the one the inputs call
// for. Every front end decides it here.
namespace morvane {

struct DirectedPresets {
    GatheredPresets gathered;
    Output output;
    // The inputs held Camera Raw presets and no Lightroom one: they go back to .lrtemplate.
    bool turnedBack = false;
};

// The presets of `inputs` to convert to `output` (`options.presetExtension` follows it).
// Unless `outputAsked`, inputs that hold Camera Raw presets (.xmp) and no Lightroom preset
// to read go back to .lrtemplate.
DirectedPresets GatherPresetsToConvert(const std::vector<std::string>& inputs,
                                       GatherOptions options, Output output, bool outputAsked);

} // namespace morvane
