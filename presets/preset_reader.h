#pragma once

#include "engine/text/code_page.h"
#include "platform/file_bytes.h"
#include "presets/preset_packs.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class ArchiveReader;

// Why a preset is passed over without reading it: not a develop preset by its name (a macOS
// resource file, a file named on the command line without the presets' extension); empty when
// its bytes must tell.
std::string ReasonToSkipByName(const PresetInput& preset,
                               std::string_view presetExtension = ".lrtemplate");

// Whether any of `presets` is one to read (none is passed over by its name).
bool AnyPresetToRead(const std::vector<PresetInput>& presets,
                     std::string_view presetExtension = ".lrtemplate");

// A preset's bytes, owned: its file's, or its archive member's.
struct PresetBytes {
    FileBytes file;
    std::string member;
    bool inArchive = false;

    std::string_view View() const { return inArchive ? std::string_view(member) : file.View(); }
};

// Reads the presets GatherPresets found, one after the other in their order: a file's bytes,
// or an archive member's, each archive read through once (its members come in the order they
// were gathered).
class PresetReader {
public:
    // `archiveCodePage`: how names in an archive not marked as UTF-8 are read.
    explicit PresetReader(CodePage archiveCodePage);
    PresetReader(const PresetReader&) = delete;
    PresetReader& operator=(const PresetReader&) = delete;
    ~PresetReader();

    // Throws the file errors of reading.
    PresetBytes Read(const PresetInput& preset);

private:
    CodePage codePage_;
    std::unique_ptr<ArchiveReader> archive_;
    std::string archivePath_;
};

} // namespace morvane
