#pragma once

#include "engine/conversion.h"
#include "platform/file_bytes.h"
#include "presets/preset_packs.h"
#include "presets/preset_reader.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// All that can be worked out of a preset before its output is written: its bytes, whether they
// make it skip, and their conversion (unless the preset is large: then it is converted as its
// output is written, which never holds that output whole). A failure is kept, to be raised
// where converting one preset at a time meets it: the read's where the bytes are wanted, the
// conversion's where the output is.
struct PreparedPreset {
    PresetBytes source;
    std::exception_ptr readFailure;
    // Why its name or its bytes say to pass the preset over (then its bytes are not read, or
    // not converted); empty when they do not.
    std::string skipReason;
    // What the user should know of a preset that is converted all the same.
    std::string warning;
    std::optional<Converted> madeAhead;
    std::exception_ptr conversionFailure;

    // The memory it holds, in bytes.
    std::size_t Size() const;
};

// What the preparation of a run's presets needs to know of the run.
struct PreparationOptions {
    Output output = Output::Old;
    CodePage codePage = CodePage::SingleByte();
    // Reads each preset for its conversion, as a run would, but makes no output.
    bool dryRun = false;
    bool wantReport = false;
    // Every file is converted line by line for the template outputs, whatever it holds, as
    // the window's template commands have always done; else only what opens with a Lua table
    // of a develop preset.
    bool convertEveryFile = false;
    // The group every modern output is listed under, when not the preset's own.
    std::string group;
    // Where a large preset's parts are made; it outlives the preparer.
    const Executor* executor = nullptr;
};

// Prepares a run's presets, one after the other in the run's order (archive members are read
// as their archive yields them). Shares nothing with the rest of the run, so it can work on a
// thread of its own; a preset that is a file of its own (in no archive) uses none of its state,
// and can be prepared on another thread meanwhile.
class PresetPreparer {
public:
    explicit PresetPreparer(PreparationOptions options);
    PresetPreparer(const PresetPreparer&) = delete;
    PresetPreparer& operator=(const PresetPreparer&) = delete;
    ~PresetPreparer();

    PreparedPreset Prepare(const PresetInput& preset) noexcept;

    // The first step of the conversion of a preset's bytes, as the run asks for it. Safe to
    // call on another thread than Prepare's. Throws NotADevelopPresetFile or PresetReadError.
    Conversion ReadForConversion(const PresetInput& preset, std::string_view bytes) const;

private:
    std::string ReasonToSkip(std::string_view bytes, std::string& warning) const;

    PreparationOptions options_;
    PresetReader reader_;
};

} // namespace morvane
