/*
 * Decides from a preset's name whether to pass it over, and otherwise fetches its bytes. The
 * reader keeps one archive open between calls, together with its place in it, so members must be
 * asked for in the order the archive yields them.
 */
#include "presets/preset_reader.h"

#include "engine/text/text.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/archive_reader.h"

#include <algorithm>

namespace morvane {

std::string ReasonToSkipByName(const PresetInput& preset, std::string_view presetExtension) {
    if (preset.name.starts_with("._")) {
        return "a macOS resource file, not a preset";
    }
    // Only the name is lower-cased, so presetExtension must come in lower case: "A.LRTEMPLATE"
    // passes against ".lrtemplate".
    if (preset.named && !LowerAscii(preset.name).ends_with(presetExtension)) {
        std::string reason = (presetExtension == ".xmp" ? "not an " : "not a ") +
                             std::string(presetExtension) + " file";
        // A Camera Raw preset among Lightroom's: the way back is one option away.
        if (presetExtension != ".xmp" && LowerAscii(preset.name).ends_with(".xmp")) {
            reason += "; convert Camera Raw presets back with --flavour lrtemplate";
        }
        return reason;
    }
    return {};
}

bool AnyPresetToRead(const std::vector<PresetInput>& presets, std::string_view presetExtension) {
    return std::any_of(presets.begin(), presets.end(),
                       [presetExtension](const PresetInput& preset) {
                           return ReasonToSkipByName(preset, presetExtension).empty();
                       });
}

PresetReader::PresetReader(CodePage archiveCodePage) : codePage_(archiveCodePage) {}

PresetReader::~PresetReader() = default;

PresetBytes PresetReader::Read(const PresetInput& preset) {
    PresetBytes bytes;
    if (preset.archive.empty()) {
        bytes.file = ReadWholeFile(preset.file);
        return bytes;
    }
    // The path is recorded after the open succeeds: if the constructor throws, the old reader and
    // its path still match. Returning to an earlier archive opens it again from its start.
    if (!archive_ || archivePath_ != preset.archive) {
        archive_ = std::make_unique<ArchiveReader>(preset.archive, codePage_);
        archivePath_ = preset.archive;
    }
    // Members come in the order they were listed: move on to this one.
    for (;;) {
        std::optional<std::string> member;
        try {
            member = archive_->NextFile();
        } catch (const UnreadableMemberName&) {
            // Not one of the run's: it was reported when the archive was listed.
            continue;
        }
        if (!member) {
            break;
        }
        if (*member == preset.member) {
            bytes.member = archive_->ReadFile();
            bytes.inArchive = true;
            return bytes;
        }
    }
    // Also reached when a member is asked for too late: in an archive holding a then b, reading b
    // first skips a, and a later request for a ends here.
    throw FileOpenError(preset.shown, "No longer in the archive");
}

} // namespace morvane
