#pragma once

#include "engine/conversion_report.h"
#include "engine/lua_table.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The third output: a settings preset for current Camera Raw holding every setting of the
// source preset, read from its table rather than matched line by line, written the way
// current Lightroom writes presets.
namespace morvane {

// A source that is no readable develop preset. The message names the file and the reason.
class PresetFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ModernPreset {
    std::string text;
    ConversionReport report;
};

// Converts the bytes of a preset file; `fileStem` names the preset when it has no title.
// Throws PresetFormatError for bad syntax or a preset that is not a develop preset.
ModernPreset ConvertModern(std::string_view sourceBytes, std::string_view fileStem);

// Reads the source file, converts it and writes the result, replacing any file of that name.
// Throws the file errors of the platform layer or PresetFormatError (naming the full path).
ConversionReport ConvertModernPreset(const std::string& sourcePath,
                                     const std::string& destinationPath);

} // namespace morvane
