#pragma once

#include "engine/conversion.h"
#include "engine/text/code_page.h"
#include "platform/file_errors.h"
#include "platform/files.h"

#include <string>
#include <string_view>

// Preset files on disk: the engine's conversion between a source file and a destination file,
// and the few facts about paths that the window and the command line share.
namespace morvane {

// A source file that is no readable develop preset: "Cannot read preset "<full path>".
// <reason>". A file error like any other to those who report it.
class PresetReadError : public FileError {
public:
    PresetReadError(const std::string& fullPath, const std::string& reason);
};

// A source file that reads well but is no develop preset (a print or web template, a
// profile, say).
class NotADevelopPresetFile : public PresetReadError {
public:
    NotADevelopPresetFile(const std::string& fullPath, const std::string& reason)
        : PresetReadError(fullPath, reason), reason_(reason) {}

    // What it is instead, without the file's name.
    const std::string& Reason() const { return reason_; }

private:
    std::string reason_;
};

// The code page the system uses for 8-bit text: the presets' contents, unless told otherwise.
CodePage SystemCodePage();

// File and folder names as the program holds them: UTF-8 on Windows (they reach the system
// through its wide functions), the file system's own bytes elsewhere. No byte inside a character
// of either is a path delimiter or a dot, so the path rules read names byte by byte, whatever
// code page the presets' contents are in.
inline CodePage FileNameCodePage() {
    return CodePage::SingleByte();
}

// Where the preset file named `presetName` is written in `folder`: the folder text as typed,
// a delimiter unless it ends in one, and the name with its extension replaced by
// `outputExtension`.
std::string DestinationFor(std::string_view folder, std::string_view presetName,
                           std::string_view outputExtension = ".xmp");

// Reads the source file, converts it and writes the result under `destinationPath`, replacing
// any file of that name. The preset's file name (without extension) stands in for a missing
// title. Returns the conversion's report. Throws the file errors of the platform layer,
// NotADevelopPresetFile for a source the modern output finds to be another kind of template,
// or PresetReadError for one it cannot read; either comes before the destination is touched.
ConversionReport ConvertPresetFile(Output output, const std::string& sourcePath,
                                   const std::string& destinationPath,
                                   const ConversionOptions& options);

// The first step of the conversion of a preset's bytes read elsewhere (from an archive, say):
// `sourceName` is the path or name the messages give it, and its last part names an untitled
// preset. Throws NotADevelopPresetFile or PresetReadError, as ConvertPresetFile does.
Conversion ReadPresetForConversion(Output output, std::string_view bytes,
                                   const std::string& sourceName, const ConversionOptions& options);

// A conversion's output written under `destinationPath` as WriteWholeFile writes, made as it
// is written: a large preset's output is never held whole.
struct WrittenPreset {
    FileIdentity file;
    ConversionReport report;
};
WrittenPreset WriteConvertedPreset(const Conversion& conversion,
                                   const std::string& destinationPath);

} // namespace morvane
