#include "presets/preset_preparation.h"

#include "engine/preset_kind.h"
#include "engine/text/text.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/preset_files.h"

namespace morvane {
namespace {

// A preset whose table the conversion keeps is converted ahead, while earlier ones are written;
// a larger one is converted as its output is written, so that the output is never held whole.
constexpr std::size_t kMadeAheadSize = ModernSizes().keptPresetBytes;

} // namespace

std::size_t PreparedPreset::Size() const {
    return source.View().size() + (madeAhead ? madeAhead->bytes.size() : 0);
}

PresetPreparer::PresetPreparer(PreparationOptions options)
    : options_(std::move(options)), reader_(options_.codePage) {}

PresetPreparer::~PresetPreparer() = default;

PreparedPreset PresetPreparer::Prepare(const PresetInput& preset) noexcept {
    PreparedPreset prepared;
    prepared.skipReason = ReasonToSkipByName(preset, SourceExtension(options_.output));
    if (!prepared.skipReason.empty()) {
        return prepared;
    }
    try {
        prepared.source = reader_.Read(preset);
    } catch (...) {
        prepared.readFailure = std::current_exception();
        return prepared;
    }
    try {
        const std::string_view bytes = prepared.source.View();
        prepared.skipReason = ReasonToSkip(bytes, prepared.warning);
        if (!prepared.skipReason.empty()) {
            return prepared;
        }
        if (options_.dryRun) {
            // Read as the run would, so a dry run meets the same refusals; nothing is made.
            ReadForConversion(preset, bytes);
        } else if (bytes.size() <= kMadeAheadSize) {
            prepared.madeAhead = ReadForConversion(preset, bytes).ToMemory();
        }
    } catch (...) {
        prepared.conversionFailure = std::current_exception();
    }
    return prepared;
}

Conversion PresetPreparer::ReadForConversion(const PresetInput& preset,
                                             std::string_view bytes) const {
    const ConversionOptions conversion{
        .codePage = options_.codePage,
        .wantReport = options_.wantReport,
        .group = options_.group.empty() ? std::string_view(preset.group) : options_.group,
        .executor = options_.executor};
    return ReadPresetForConversion(options_.output, bytes, preset.shown, conversion);
}

std::string PresetPreparer::ReasonToSkip(std::string_view bytes, std::string& warning) const {
    // A Camera Raw preset read for Lightroom: its conversion says what it is.
    if (options_.output == Output::Lrtemplate) {
        return {};
    }
    if (options_.convertEveryFile && options_.output != Output::Modern) {
        return {};
    }
    if (!OpensWithALuaTable(bytes)) {
        return kNoLuaTable;
    }
    // The modern output reads the table itself and says what it is.
    if (options_.output == Output::Modern) {
        return {};
    }
    const PresetKind kind = KindOfPreset(bytes);
    if (kind.kind == PresetKind::Kind::NotDevelop) {
        return kind.reason;
    }
    if (kind.kind == PresetKind::Kind::UnreadableTable) {
        warning = kind.reason + "; converted line by line";
    }
    return {};
}

} // namespace morvane
