/*
 * Gathers presets for the given output and, when it was not asked for and the first pass found
 * nothing to read, gathers the inputs again as sources for .lrtemplate.
 */
#include "presets/preset_direction.h"

#include "presets/preset_reader.h"

#include <utility>

namespace morvane {

DirectedPresets GatherPresetsToConvert(const std::vector<std::string>& inputs,
                                       GatherOptions options, Output output, bool outputAsked) {
    options.presetExtension = SourceExtension(output);
    DirectedPresets directed{GatherPresets(inputs, options), output};
    if (outputAsked || AnyPresetToRead(directed.gathered.presets, SourceExtension(output))) {
        return directed;
    }
    options.presetExtension = SourceExtension(Output::Lrtemplate);
    GatheredPresets xmp = GatherPresets(inputs, options);
    if (!xmp.presets.empty()) {
        // The first gathering's failures are dropped with it; if the second finds no preset, the
        // first is returned.
        directed = {std::move(xmp), Output::Lrtemplate, true};
    }
    return directed;
}

} // namespace morvane
