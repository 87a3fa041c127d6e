#include "presets/preset_batch.h"

#include "engine/preset_format_error.h"
#include "engine/text/path.h"
#include "platform/interruption.h"
#include "platform/ordered_pipeline.h"
#include "presets/batch_outputs.h"
#include "presets/destination_guard.h"
#include "presets/preset_preparation.h"
#include "presets/threaded_executor.h"

#include <chrono>
#include <memory>
#include <new>
#include <optional>

namespace morvane {
namespace {

// How far the reading and converting of presets runs ahead of their writing: a few presets,
// or this many bytes of them, whichever is less (one preset at least).
constexpr std::size_t kPresetsAhead = 8;
constexpr std::size_t kBytesAhead = std::size_t{64} << 20;

// The threads that make the parts of a large preset.
constexpr std::size_t kPartThreads = 2;

constexpr const char* kNameTaken = "a file of that name is there";

// Outputs that replace files wait and take their names a group at a time, with one flush of
// the disk for the group: a group ends at this many outputs or bytes, or this long after its
// first, so that the listener still hears of presets as they go.
constexpr std::size_t kGroupFiles = 256;
constexpr std::size_t kGroupBytes = std::size_t{64} << 20;
constexpr auto kGroupTime = std::chrono::milliseconds(250);

// What one preset may write: this many times its own size, and this much more whatever its
// size. Real presets write under seven times their size (a small one's output is mostly the
// fixed header); a hostile one (a million empty tables, each a correction of its own) would
// write a hundred times its size and fill the disk.
constexpr std::size_t kOutputBytesPerByte = 16;
constexpr std::size_t kOutputBytesAtLeast = std::size_t{1} << 20;

// A preset whose output would pass the bound above, refused before its file takes its name.
class OutputTooLarge : public FileError {
public:
    using FileError::FileError;
};

// `content`, refusing to make more than `limit` bytes.
FileContent Bounded(FileContent content, std::size_t limit, const std::string& shown) {
    return [content = std::move(content), limit, shown](const auto& write) {
        std::size_t made = 0;
        content([&](std::string_view piece) {
            made += piece.size();
            if (made > limit) {
                throw OutputTooLarge("Not converted \"" + shown + "\": its output would pass " +
                                     std::to_string(limit) + " bytes (" +
                                     std::to_string(kOutputBytesPerByte) +
                                     " times its size and 1 MiB), more than any preset writes");
            }
            write(piece);
        });
    };
}

// "name (2).xmp" for "name.xmp".
std::string NumberedName(const std::string& name, std::size_t number) {
    const std::string extension = ExtOf(name, NativePathStyle(), FileNameCodePage());
    return name.substr(0, name.size() - extension.size()) + " (" + std::to_string(number) + ")" +
           extension;
}

// The batch in progress. The presets are read and converted on a second thread, in order, a
// few ahead of the one that checks their destinations, writes them and tells the listener,
// which keeps every decision and message in the presets' order.
class Batch {
public:
    Batch(const std::vector<PresetInput>& presets, const BatchPolicy& policy,
          BatchListener& listener)
        : presets_(presets), policy_(policy), listener_(listener),
          outputs_(policy.dryRun ? std::unique_ptr<BatchOutputs>(std::make_unique<PlannedOutputs>())
                                 : std::make_unique<BatchFolderOutputs>(policy.destinationFolder)),
          guard_(*outputs_), partMaker_(kPartThreads),
          preparer_({.output = policy.output,
                     .codePage = policy.codePage,
                     .dryRun = policy.dryRun,
                     .wantReport = policy.wantReport,
                     .convertEveryFile = policy.convertEveryFile,
                     .group = policy.group,
                     .executor = &partMaker_}),
          // One thread, which reads the presets in order (those of an archive come from the one
          // archive reader): more made no batch faster, the writing being the larger part.
          ahead_(
              1, kPresetsAhead,
              [this](std::size_t index) { return preparer_.Prepare(presets_[index]); },
              [](const PreparedPreset& prepared) { return prepared.Size(); }, kBytesAhead) {}

    BatchCounts Run() {
        try {
            RunAll();
        } catch (const Interrupted&) {
            // What is written stays, and is told; what waits to replace a file is removed, the
            // file it was to replace left as it was.
            TellHeld(false);
            throw;
        }
        return counts_;
    }

private:
    // What became of a preset, kept until the outputs that replace files before it take their
    // names.
    struct HeldResult {
        std::size_t index;
        Outcome outcome;
        std::string destination;
        std::string reason;
        bool replaced;
        std::optional<ConversionReport> report;
        std::exception_ptr failure;
        // Its output waits to take its name.
        bool waiting;
    };

    void RunAll() {
        for (std::size_t next = 0; next < presets_.size(); ++next) {
            ThrowIfInterrupted();
            if (listener_.StopWanted()) {
                counts_.stopped = true;
                break;
            }
            while (pushed_ < presets_.size() && !ahead_.Full()) {
                ahead_.Push(pushed_++);
            }
            const bool converted = ConvertNext(next, ahead_.Take());
            if (!converted || GroupIsDue()) {
                TellHeld(true);
            }
            if (!converted && policy_.stopAtFirstFailure) {
                counts_.stopped = next + 1 < presets_.size();
                break;
            }
        }
        TellHeld(true);
    }

    bool GroupIsDue() const {
        return outputs_->WaitingReplacements() >= kGroupFiles ||
               outputs_->WaitingBytes() >= kGroupBytes ||
               (!held_.empty() && std::chrono::steady_clock::now() - groupStart_ >= kGroupTime);
    }

    // Converts one preset and tells the listener, or holds what became of it while outputs
    // before it wait; false when it failed.
    bool ConvertNext(std::size_t index, const PreparedPreset& prepared) {
        const PresetInput& preset = presets_[index];
        const OutputPlace place = PlaceOf(preset);
        PresetResult result{.preset = preset, .outcome = Outcome::Failed};
        // The report of a preset converted as it is written.
        std::optional<ConversionReport> streamed;
        bool waiting = false;
        try {
            waiting = ConvertOne(preset, prepared, place, result, streamed);
        } catch (const FileError& error) {
            Fail(result, error.Detail());
        } catch (const PresetFormatError& error) {
            // A preset the engine refuses only as it writes it fails alone, as one refused
            // when read does.
            Fail(result, PresetReadError(preset.shown, error.what()).Detail());
        } catch (const std::bad_alloc&) {
            // A preset too large for the memory at hand fails alone; the others go on.
            Fail(result, "Not converted \"" + preset.shown + "\": not enough memory to convert it");
        }
        const ConversionReport* report = nullptr;
        if (result.outcome == Outcome::Converted) {
            report = prepared.madeAhead ? &prepared.madeAhead->report
                     : streamed         ? &*streamed
                                        : nullptr;
        }
        if (!waiting && held_.empty()) {
            result.report = report;
            Tell(result);
        } else {
            if (held_.empty()) {
                groupStart_ = std::chrono::steady_clock::now();
            }
            held_.push_back(
                {index, result.outcome, std::move(result.destination), std::move(result.reason),
                 result.replaced,
                 report != nullptr ? std::optional<ConversionReport>(*report) : std::nullopt,
                 result.failure, waiting});
        }
        return result.outcome != Outcome::Failed;
    }

    void Tell(const PresetResult& result) {
        Count(result.outcome);
        listener_.Heard(result);
    }

    // Tells the listener what became of the presets held: with `commit`, once the outputs
    // that wait have taken their names (or failed to); without, only of those that were not
    // waiting, the others being removed unwritten.
    void TellHeld(bool commit) {
        std::vector<std::exception_ptr> failures;
        if (commit) {
            failures = outputs_->CommitReplacements();
        }
        std::size_t committed = 0;
        std::vector<HeldResult> held = std::exchange(held_, {});
        for (HeldResult& kept : held) {
            PresetResult result{.preset = presets_[kept.index],
                                .outcome = kept.outcome,
                                .destination = std::move(kept.destination),
                                .reason = std::move(kept.reason),
                                .replaced = kept.replaced,
                                .report = kept.report ? &*kept.report : nullptr,
                                .failure = kept.failure};
            if (kept.waiting) {
                if (!commit) {
                    continue;
                }
                const std::exception_ptr failure =
                    committed < failures.size() ? failures[committed] : nullptr;
                ++committed;
                if (failure) {
                    try {
                        std::rethrow_exception(failure);
                    } catch (const FileError& error) {
                        Fail(result, error.Detail());
                    }
                    result.report = nullptr;
                    result.replaced = false;
                }
            }
            Tell(result);
        }
    }

    static void Fail(PresetResult& result, std::string reason) {
        result.outcome = Outcome::Failed;
        result.destination.clear();
        result.reason = std::move(reason);
        result.failure = std::current_exception();
    }

    // Converts one preset into `result`: true when its output waits to take its name.
    bool ConvertOne(const PresetInput& preset, const PreparedPreset& prepared,
                    const OutputPlace& place, PresetResult& result,
                    std::optional<ConversionReport>& streamed) {
        // What the destination name holds now, asked once.
        const std::optional<FileIdentity> there = outputs_->EntryAt(place);
        // A preset never writes over itself, nor over what this batch wrote from another,
        // unless each is to get a name of its own.
        if (policy_.existing != Existing::Rename) {
            guard_.Check(preset.shown, place, there);
        }
        if (prepared.readFailure) {
            std::rethrow_exception(prepared.readFailure);
        }
        if (!prepared.skipReason.empty()) {
            result.outcome = Outcome::Skipped;
            result.reason = prepared.skipReason;
            return false;
        }
        if (there && policy_.existing == Existing::Skip) {
            result.outcome = Outcome::Kept;
            result.destination = place.path;
            result.reason = kNameTaken;
            return false;
        }
        if (!prepared.warning.empty()) {
            listener_.Warned(preset, prepared.warning);
        }
        std::optional<Conversion> conversion;
        try {
            if (prepared.conversionFailure) {
                std::rethrow_exception(prepared.conversionFailure);
            }
            if (!prepared.madeAhead && (!policy_.dryRun || policy_.wantReport)) {
                conversion = preparer_.ReadForConversion(preset, prepared.source.View());
            }
        } catch (const NotADevelopPresetFile& notAPreset) {
            // A preset that reads well but is of another kind is passed over.
            result.outcome = Outcome::Skipped;
            result.reason = notAPreset.Reason();
            return false;
        }
        const FileContent content =
            Bounded(prepared.madeAhead
                        ? FileContent([&](const auto& write) { write(prepared.madeAhead->bytes); })
                        : FileContent([&](const auto& write) {
                              if (conversion) {
                                  streamed = conversion->WriteTo(write);
                              }
                          }),
                    kOutputBytesAtLeast + kOutputBytesPerByte * prepared.source.View().size(),
                    preset.shown);
        if (policy_.dryRun && conversion && policy_.wantReport) {
            // A dry run's report is the run's: the output is made, and nothing kept of it.
            streamed = conversion->WriteTo([](std::string_view) {});
        }
        if (policy_.existing == Existing::Replace) {
            const ReplacementGroup::Staged staged = outputs_->Replace(place, content);
            guard_.Record(preset.shown, place, staged.identity);
            result.outcome = Outcome::Converted;
            result.destination = place.path;
            result.replaced = there.has_value();
            return staged.waiting;
        }
        // Kept or given a name of its own: the name is taken only if free when the file is
        // complete, so a file another run wrote meanwhile is never replaced.
        const std::optional<WrittenFile> written =
            outputs_->WriteNew(place, NamesFor(place), content);
        if (!written) {
            result.outcome = Outcome::Kept;
            result.destination = place.path;
            result.reason = kNameTaken;
            return false;
        }
        guard_.Record(preset.shown,
                      {place.relativeFolder,
                       FileNameOf(written->path, NativePathStyle(), FileNameCodePage()),
                       written->path},
                      written->identity);
        result.outcome = Outcome::Converted;
        result.destination = written->path;
        return false;
    }

    OutputPlace PlaceOf(const PresetInput& preset) const {
        const std::string path =
            DestinationFor(JoinPath(policy_.destinationFolder, preset.relativeFolder), preset.name,
                           OutputExtension(policy_.output));
        return {preset.relativeFolder, FileNameOf(path, NativePathStyle(), FileNameCodePage()),
                path};
    }

    // The names a new output may take: its own, and when each is to get a name of its own,
    // "name (2).xmp", "name (3).xmp", ... after it.
    CandidateName NamesFor(const OutputPlace& place) const {
        if (policy_.existing != Existing::Rename) {
            return [name = place.name](std::size_t attempt) {
                return attempt == 0 ? name : std::string();
            };
        }
        return [name = place.name](std::size_t attempt) {
            return attempt == 0 ? name : NumberedName(name, attempt + 1);
        };
    }

    void Count(Outcome outcome) {
        switch (outcome) {
        case Outcome::Converted:
            ++counts_.converted;
            break;
        case Outcome::Kept:
            ++counts_.kept;
            break;
        case Outcome::Skipped:
            ++counts_.skipped;
            break;
        case Outcome::Failed:
            ++counts_.failed;
            break;
        }
    }

    const std::vector<PresetInput>& presets_;
    const BatchPolicy& policy_;
    BatchListener& listener_;
    const std::unique_ptr<BatchOutputs> outputs_;
    DestinationGuard guard_;
    BatchCounts counts_;
    std::size_t pushed_ = 0;
    // What became of the presets since the first output that waits, in order.
    std::vector<HeldResult> held_;
    std::chrono::steady_clock::time_point groupStart_;
    const ThreadedExecutor partMaker_;
    PresetPreparer preparer_;
    // Last: its thread starts once everything it uses exists, and stops before it goes.
    OrderedPipeline<std::size_t, PreparedPreset> ahead_;
};

} // namespace

BatchCounts RunBatch(const std::vector<PresetInput>& presets, const BatchPolicy& policy,
                     BatchListener& listener) {
    return Batch(presets, policy, listener).Run();
}

} // namespace morvane
