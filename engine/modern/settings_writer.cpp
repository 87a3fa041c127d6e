/*
 * Writes a preset's settings as Camera Raw attributes and lists, and reports what was carried or
 * left behind. Setting drops names set again later, asks Place where the rest go, and appends them
 * to pending output, to lines held for ranking, or to lists held aside. For a large table,
 * WriteAttributesInParts has a separate writer make each part, then joins their bytes, ranked
 * lines, marks and notes in table order. The ranked lines stay in the caller's writer, since
 * sorting them needs every part.
 */
#include "engine/modern/settings_writer.h"

#include "engine/modern/attribute_order.h"
#include "engine/modern/camera_raw_notation.h"
#include "engine/modern/text_losses.h"
#include "engine/modern/xmp_writer.h"
#include "engine/text/xml_value.h"

#include <algorithm>
#include <utility>

namespace morvane {
namespace {

// Adds the texts of `value`, and of the values inside it, to what may lose bytes in XML.
void AddTexts(const LuaValue& value, TextLosses& losses) {
    losses.Add(value.Text());
    for (const LuaField field : value.Fields()) {
        AddTexts(field.Value(), losses);
    }
}

// What the report says of a setting whose texts lose bytes, or empty when none do.
std::string TextLossNote(std::string_view key, const LuaValue& value) {
    TextLosses losses;
    AddTexts(value, losses);
    return losses.Note(key);
}

// Appends a setting written as a list.
void AppendListSetting(std::string& out, std::string_view key, const LuaValue& setting,
                       Placement placement, const ItemAppended& itemAppended) {
    if (placement == Placement::PointList) {
        AppendPointList(out, key, setting, itemAppended);
    } else {
        AppendList(out, kSettingIndent, key, setting, itemAppended);
    }
}

// A part of a large preset's settings written before its turn, waiting for it.
struct PartWritten {
    std::string bytes;
    ConversionReport report;
    SettingsMet met;
    RankedLines ranked;
};

} // namespace

void SettingsWriter::Setting(const LuaField& field) {
    if (field.IsPositional()) {
        LeftBehind("an unnamed item of the settings table");
        return;
    }
    const std::string_view key = field.Name();
    // Unnamed items returned above without advancing the ordinal, while a named one advances it
    // even when dropped here. Skipping or repeating this call for a named field would shift the
    // ordinals of all that follow.
    if (names_.SetAgainLater(key, ordinal_++)) {
        if (report_ != nullptr) {
            LeftBehind(std::string(key) + " (set again later in the table, which wins)");
        }
        return;
    }
    const LuaValue setting = field.Value();
    Placed placed = Place(field);
    // Checked before `met` is updated, so that an attribute left out here does not count as
    // written.
    if (placed.placement == Placement::Attribute) {
        if (const std::string_view reason = leftOut_.Reason(key, setting); !reason.empty()) {
            placed = {Placement::LeftBehind, reason};
        }
    }
    const bool list =
        placed.placement == Placement::PointList || placed.placement == Placement::List;
    met.lists = met.lists || list;
    met.written = met.written || list || placed.placement == Placement::Attribute;
    if (walk_ == Walk::Lists) {
        if (list && LightroomListRank(key) == onlyList_) {
            // With a sink given, full output is handed over and emptied between the list's outer
            // items, so a long list is not held whole. AppendStruct's offsets into the output stay
            // valid because lists nested in an item pass a callback that does nothing.
            AppendListSetting(pending_, key, setting, placed.placement, [this] { HandOverFull(); });
        }
        return;
    }
    switch (placed.placement) {
    case Placement::LeftBehind:
        if (report_ != nullptr) {
            LeftBehind(std::string(key) + " (" + std::string(placed.reason) + ")");
        }
        return;
    case Placement::WrittenApart:
        met.settingsMark = met.settingsMark || key == "HasSettings";
        break;
    case Placement::Attribute:
        // A ranked line must be closed with EndLine before the next is begun, or both would share
        // one rank.
        if (const std::size_t rank = LightroomRank(key); rank != kUnranked) {
            AppendAttribute(ranked.Text(), kSettingIndent, key,
                            ScalarText(key, setting, false, scratch_));
            ranked.EndLine(rank);
        } else {
            AppendAttribute(pending_, kSettingIndent, key,
                            ScalarText(key, setting, false, scratch_));
            HandOverFull();
        }
        met.vignette = met.vignette || key.starts_with("PostCropVignette");
        break;
    case Placement::PointList:
    case Placement::List:
        // In an attributes walk a list writes nothing here but still goes on to the report below.
        // The lists walk returned earlier and holds no report, so the list is not reported twice.
        if (walk_ == Walk::Everything) {
            if (const std::size_t rank = LightroomListRank(key); rank != kUnranked) {
                AppendListSetting(rankedLists.Text(), key, setting, placed.placement, [] {});
                rankedLists.EndLine(rank);
            } else {
                AppendListSetting(lists, key, setting, placed.placement, [] {});
            }
        }
        break;
    }
    if (report_ == nullptr) {
        return;
    }
    report_->carried.emplace_back(key);
    if (std::string note = TextLossNote(key, setting); !note.empty()) {
        report_->leftBehind.push_back(std::move(note));
    }
    if (placed.placement == Placement::List) {
        if (const auto ids = CorrectionIdentifiersIn(key, setting); !ids.empty()) {
            std::string note = std::string(key) + " (its ";
            for (std::size_t i = 0; i < ids.size(); ++i) {
                note += i == 0 ? "" : ", ";
                note += ids[i];
            }
            // For example "PaintBasedCorrections (its CorrectionID, MaskID left out: ids Lightroom
            // does not keep)".
            report_->leftBehind.push_back(note + " left out: ids Lightroom does not keep)");
        }
    }
}

void RankedLines::Add(const RankedLines& other) {
    for (const Line& line : other.lines_) {
        // Offsets move by the length of the text already here, so this must run before the texts
        // are joined: with 100 bytes held, a line at 0 to 40 becomes 100 to 140.
        lines_.push_back({line.rank, line.begin + text_.size(), line.end + text_.size()});
    }
    text_ += other.text_;
    start_ = text_.size();
}

void RankedLines::AppendInOrder(std::string& out) {
    // Only the line records are sorted; the text stays put. Lines of equal rank may come out in
    // either order, as std::sort is not stable.
    std::sort(lines_.begin(), lines_.end(),
              [](const Line& a, const Line& b) { return a.rank < b.rank; });
    for (const Line& line : lines_) {
        out.append(text_, line.begin, line.end - line.begin);
    }
}

void SettingsWriter::LeftBehind(std::string what) {
    if (report_ != nullptr) {
        report_->leftBehind.push_back(std::move(what));
    }
}

void SettingsWriter::HandOverFull() {
    if (write_ != nullptr && pending_.size() >= kPieceSize) {
        HandOver();
    }
}

void WriteAttributesInParts(std::string_view preset, const std::vector<SettingsPartStart>& starts,
                            std::size_t settingsEnd, const SettingNames& names,
                            const LeftOutSettings& leftOut, const Executor& executor,
                            SettingsWriter& writer, const ByteSink& write,
                            ConversionReport* report) {
    const auto partEnd = [&](std::size_t part) {
        // With parts starting at 10 and 500 and the settings ending at 900, part 0 ends at 500 and
        // part 1 at 900.
        return part + 1 < starts.size() ? starts[part + 1].at : settingsEnd;
    };
    // Each part is made apart, into memory of its own, and handed over in its turn; the
    // executor never makes more than a few ahead of the one handed over.
    std::vector<PartWritten> made(starts.size());
    executor.RunInOrder(
        starts.size(),
        [&](std::size_t part) {
            // Given no sink, so the part's bytes gather in Pending. The starting ordinal lets
            // `names` find repeats across the whole table, not just within this part.
            SettingsWriter apart(Walk::Attributes, names, leftOut, starts[part].ordinal, nullptr,
                                 report != nullptr ? &made[part].report : nullptr);
            // Attributes take a little more room than the settings they are written from.
            apart.Pending().reserve((partEnd(part) - starts[part].at) * 5 / 4);
            ReadLuaSettingsPart(preset, starts[part].at, partEnd(part), apart);
            made[part].bytes = std::move(apart.Pending());
            made[part].met = apart.met;
            made[part].ranked = std::move(apart.ranked);
        },
        [&](std::size_t part) {
            // Moved into a local so that the part's memory is freed when this step ends, not after
            // the last part.
            PartWritten written = std::move(made[part]);
            made[part] = PartWritten();
            // What the writer already holds comes before this part, so it goes out first. HandOver
            // needs the writer to have a sink.
            if (!writer.Pending().empty()) {
                writer.HandOver();
            }
            const std::string_view bytes = written.bytes;
            for (std::size_t at = 0; at < bytes.size(); at += kPieceSize) {
                write(bytes.substr(at, kPieceSize));
            }
            writer.met.Add(written.met);
            writer.ranked.Add(written.ranked);
            if (report != nullptr) {
                for (std::string& carried : written.report.carried) {
                    report->carried.push_back(std::move(carried));
                }
                for (std::string& note : written.report.leftBehind) {
                    report->leftBehind.push_back(std::move(note));
                }
            }
        });
}

} // namespace morvane
