#pragma once

#include "engine/conversion.h"
#include "engine/lua/lua_reader.h"
#include "engine/modern/left_out_settings.h"
#include "engine/modern/setting_names.h"
#include "engine/modern/setting_placement.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The modern conversion's second walk over a preset's settings: each setting of the table Lua
// keeps written where it goes in the preset for current Camera Raw, or reported left behind.
namespace morvane {

// Output is handed over in pieces of about this size.
inline constexpr std::size_t kPieceSize = std::size_t{64} << 10;

// The indent of a setting's line.
inline constexpr std::string_view kSettingIndent = "   ";

// What a walk over the settings writes. The lists follow the preset's names, after every
// attribute: a small preset's are kept aside meanwhile; a large preset's are written by a walk
// of their own, so that they are never held whole either.
enum class Walk { Everything, Attributes, Lists };

// The lines of the settings Lightroom knows, held until a walk's end to be written in its
// order: one text and where each line of it lies, so that holding them costs no allocation
// each.
class RankedLines {
public:
    // Where the next line is appended; `EndLine` then gives it its rank.
    std::string& Text() { return text_; }
    void EndLine(std::size_t rank) {
        lines_.push_back({rank, start_, text_.size()});
        start_ = text_.size();
    }
    // Takes over the lines of `other` (another part's).
    void Add(const RankedLines& other);
    // Appends the lines in their ranks' order.
    void AppendInOrder(std::string& out);

private:
    struct Line {
        std::size_t rank;
        std::size_t begin;
        std::size_t end;
    };
    std::string text_;
    std::vector<Line> lines_;
    std::size_t start_ = 0;
};

// What a walk over settings met, besides what it wrote.
struct SettingsMet {
    // One of the vignette's settings, the settings mark, a setting written as a list, any
    // setting written at all.
    bool vignette = false;
    bool settingsMark = false;
    bool lists = false;
    bool written = false;

    void Add(const SettingsMet& other) {
        vignette = vignette || other.vignette;
        settingsMark = settingsMark || other.settingsMark;
        lists = lists || other.lists;
        written = written || other.written;
    }
};

// Writes each setting of the table Lua keeps (or of a part of it) it is handed, in order.
// `names` tells the settings given again later, which are left behind; `leftOut` those Lightroom
// leaves out.
class SettingsWriter : public SettingsVisitor {
public:
    // `firstOrdinal` counts the named settings before the first one walked; `write`, when
    // given, takes the output in pieces as it is made, else it waits whole in `Pending`.
    SettingsWriter(Walk walk, const SettingNames& names, const LeftOutSettings& leftOut,
                   std::uint32_t firstOrdinal, const ByteSink* write, ConversionReport* report)
        : walk_(walk), names_(names), leftOut_(leftOut), write_(write),
          report_(walk == Walk::Lists ? nullptr : report), ordinal_(firstOrdinal) {}

    // The walks go over one settings table's fields alone.
    void BeginSettings(std::size_t /*fieldsAt*/) override {}
    void EndSettings(std::size_t /*endAt*/) override {}

    void Setting(const LuaField& field) override;

    // A walk over the lists writes only the list of kRankedLists[`rank`], or with kUnranked
    // (the first) only those outside kRankedLists.
    void WriteOnlyList(std::size_t rank) { onlyList_ = rank; }

    // The next setting walked is preceded by `firstOrdinal` named ones.
    void SkipTo(std::uint32_t firstOrdinal) { ordinal_ = firstOrdinal; }

    // Appends to what is waiting to be handed over.
    std::string& Pending() { return pending_; }

    // Hands over what is waiting.
    void HandOver() {
        (*write_)(pending_);
        pending_.clear();
    }

    SettingsMet met;
    // In a walk over everything: the settings written as lists, which follow the names.
    std::string lists;
    // The attributes of the settings Lightroom knows, which follow the others in its order:
    // there are never more of them than the settings it knows.
    RankedLines ranked;
    // In a walk over everything: the lists of kRankedLists, to follow the others in its order.
    RankedLines rankedLists;

private:
    void LeftBehind(std::string what);
    void HandOverFull();

    const Walk walk_;
    const SettingNames& names_;
    const LeftOutSettings& leftOut_;
    const ByteSink* write_;
    ConversionReport* report_;
    std::uint32_t ordinal_;
    std::size_t onlyList_ = static_cast<std::size_t>(-1);
    std::string pending_;
    // Where a value's text is made when the preset's own will not do.
    std::string scratch_;
};

// Where a part of a large preset's settings table begins, to be read again apart from the
// others: where its first field is in the preset's bytes (for the first part, right after the
// table's "{"), and how many named settings come before it.
struct SettingsPartStart {
    std::size_t at;
    std::uint32_t ordinal;
};

// Reads again the attributes of a large preset's settings table, which starts at `starts`'
// first and ends at `settingsEnd`, and writes them part by part: each part is made by
// `executor`, and handed over in its turn through `write` in pieces of the usual size, after
// what `writer` holds. The report, when asked for, comes in the settings' order.
void WriteAttributesInParts(std::string_view preset, const std::vector<SettingsPartStart>& starts,
                            std::size_t settingsEnd, const SettingNames& names,
                            const LeftOutSettings& leftOut, const Executor& executor,
                            SettingsWriter& writer, const ByteSink& write,
                            ConversionReport* report);

} // namespace morvane
