#pragma once

#include "engine/conversion.h"
#include "engine/lua/lua_reader.h"
#include "engine/modern/left_out_settings.h"
#include "engine/modern/setting_names.h"
#include "engine/modern/settings_writer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A settings preset for current Camera Raw holding every setting of the source preset, read
// from its table rather than matched line by line, written the way current Lightroom writes
// presets.
//
// Made in two walks over the preset's settings: the first (the constructor) checks the whole
// preset and learns what must be known before the first byte is written (the settings' names,
// the preset's name, group and uuid); the second (`WriteTo`) writes the settings one at a time
// and hands the output over a piece at a time. A preset of up to `ModernSizes::keptPresetBytes`
// is read once and its table kept for both walks; a larger one is read once for each walk (and
// once more for its settings written as lists, which follow all others), so that neither its
// table nor its output is ever held whole, however many settings it has. The second reading
// of a large preset goes over its settings table alone, in parts the first one marked, made by
// the executor it was given and handed over in order.
class ModernConversion {
public:
    // `fallbackTitle` names the preset when it has no title; `group` is the group it is listed
    // under (when empty, its own group if it names one, else "User Presets"). Throws
    // NotADevelopPreset for another kind of template, PresetFormatError for bad syntax.
    // `sizes` and `executor` as ConversionOptions has them.
    ModernConversion(std::string_view sourceBytes, std::string_view fallbackTitle,
                     std::string_view group, const ModernSizes& sizes, const Executor* executor);

    // Writes the preset through `write`; the report is filled only when `wantReport` asks.
    ConversionReport WriteTo(const ByteSink& write, bool wantReport) const;

private:
    std::string_view source_;
    const Executor* executor_;
    // The small preset's table, and the place in it of the settings table Lua keeps.
    std::optional<LuaDocument> kept_;
    std::uint32_t keptSettings_ = 0;
    // The packet's start, up to the first setting of the table.
    std::string head_;
    // The defaults the start holds, for the report.
    std::vector<std::string_view> headDefaults_;
    SettingNames names_;
    // For a large preset: where the parts of the settings table Lua keeps begin, and where the
    // table ends.
    std::vector<SettingsPartStart> partStarts_;
    std::size_t settingsEnd_ = 0;
    bool setsOverrideLookVignette_ = false;
    bool setsLook_ = false;
    // CameraProfile="Default Profile" is added; an empty look is written.
    bool addsDefaultProfile_ = false;
    // ConvertToGrayscale="False" is added.
    bool addsColourTreatment_ = false;
    bool writesEmptyLook_ = false;
    // The preset's process version is written (a setting like any other, for HasSettings).
    bool writesProcessVersion_ = false;
    // ToneCurveName2012="Custom" is added.
    bool addsCustomCurveName_ = false;
    // The lists of kRankedLists the preset has, by their places there.
    std::vector<std::size_t> rankedListsSet_;
    // What Lightroom leaves out of this preset.
    LeftOutSettings leftOut_;
    std::string title_;
    std::string group_;
};

} // namespace morvane
