#include "cli/convert_command.h"

#include "cli/preset_preparation.h"
#include "cli/printable_path.h"
#include "cli/run.h"
#include "cli/run_report.h"
#include "engine/preset_kind.h"
#include "engine/text/path.h"
#include "engine/text/text.h"
#include "platform/interruption.h"
#include "platform/ordered_pipeline.h"
#include "presets/archive_reader.h"
#include "presets/destination_guard.h"
#include "presets/preset_packs.h"
#include "presets/threaded_executor.h"

#include <algorithm>
#include <exception>
#include <new>
#include <ostream>
#include <set>

namespace morvane::cli {
namespace {

// The first input that names nothing at all (a misspelt folder, say), if any.
const std::string* MissingInput(const std::vector<std::string>& inputs) {
    for (const auto& input : inputs) {
        if (NothingAt(input)) {
            return &input;
        }
    }
    return nullptr;
}

// What is wrong with `folder` as a folder to read or write, or empty when nothing is.
std::string FolderProblem(const std::string& folder) {
    if (FolderExists(folder)) {
        return {};
    }
    return NothingAt(folder) ? "does not exist" : "is not a folder";
}

// How far the reading and converting of presets runs ahead of their writing: a few presets,
// or this many bytes of them, whichever is less (one preset at least).
constexpr std::size_t kPresetsAhead = 8;
constexpr std::size_t kBytesAhead = std::size_t{64} << 20;

// The threads that make the parts of a large preset.
constexpr std::size_t kPartThreads = 2;

// Converts the presets in order; counts what became of them. The presets are read and
// converted on a second thread, in order, a few ahead of the one that checks their
// destinations, writes them and tells the user, which keeps every decision and message in the
// presets' order.
class ConvertRun {
public:
    // `unreadInputs` inputs (or parts of them) could not be read, and were reported.
    ConvertRun(const ConvertOptions& options, const std::vector<PresetInput>& presets,
               std::size_t unreadInputs, std::ostream& out, std::ostream& err)
        : options_(options), presets_(presets), err_(err),
          report_(options, presets.size(), unreadInputs, out, err), partMaker_(kPartThreads),
          preparer_({.output = options.output,
                     .codePage = options.codePage,
                     .dryRun = options.dryRun,
                     .wantReport = options.report || options.json,
                     .group = options.group,
                     .executor = &partMaker_}),
          // One thread, which reads the presets in order (those of an archive come from the one
          // archive reader): more made no batch faster, the writing being the larger part.
          ahead_(
              1, kPresetsAhead,
              [this](std::size_t index) { return preparer_.Prepare(presets_[index]); },
              [](const PreparedPreset& prepared) { return prepared.Size(); }, kBytesAhead) {}

    // Converts the next preset, in the order of the list. False once the run is to stop (a
    // failure with --stop-on-error).
    bool ConvertNext() {
        while (pushed_ < presets_.size() && !ahead_.Full()) {
            ahead_.Push(pushed_++);
        }
        const PresetInput& preset = presets_[next_++];
        PreparedPreset prepared = ahead_.Take();
        const std::string destination =
            DestinationFor(JoinPath(options_.destinationFolder, preset.relativeFolder), preset.name,
                           OutputExtension(options_.output));
        std::string failure;
        try {
            report_.Count(ConvertOne(preset, prepared, destination));
        } catch (const FileError& error) {
            failure = error.Detail();
        } catch (const std::bad_alloc&) {
            // A preset too large for the memory at hand fails alone; the others go on.
            failure = "Not converted \"" + preset.shown + "\": not enough memory to convert it";
        }
        if (!failure.empty()) {
            report_.Count(Outcome::Failed);
            report_.Tell(preset, destination, Outcome::Failed, failure, nullptr);
            if (options_.stopOnError) {
                return false;
            }
        }
        report_.ShowProgress();
        return true;
    }

    // Tells the user what became of the presets so far.
    void Summarize() { report_.Summarize(); }

    // The closing summary; the exit status.
    int Finish() { return report_.Finish(); }

private:
    Outcome ConvertOne(const PresetInput& preset, const PreparedPreset& prepared,
                       std::string destination) {
        // What the destination name holds now, asked once.
        const std::optional<FileIdentity> there = IdentityOfEntry(destination);
        // A preset never writes over itself, nor over what this run wrote (or, in a dry run,
        // would write) from another, unless each is to get a name of its own.
        if (options_.existing != Existing::Rename) {
            guard_.Check(preset.shown, destination, there);
            if (options_.dryRun) {
                CheckPlanned(preset, destination);
            }
        }
        if (const std::string reason = ReasonToSkipByName(preset, SourceExtension(options_.output));
            !reason.empty()) {
            report_.Tell(preset, {}, Outcome::Skipped, reason, nullptr);
            return Outcome::Skipped;
        }
        if (prepared.readFailure) {
            std::rethrow_exception(prepared.readFailure);
        }
        if (!prepared.skipReason.empty()) {
            report_.Tell(preset, {}, Outcome::Skipped, prepared.skipReason, nullptr);
            return Outcome::Skipped;
        }
        const bool exists = there.has_value() || Planned(destination);
        if (exists && options_.existing == Existing::Skip) {
            report_.Tell(preset, destination, Outcome::Kept, "a file of that name is there",
                         nullptr);
            return Outcome::Kept;
        }
        if (!prepared.warning.empty() && !options_.quiet) {
            report_.ClearProgress();
            err_ << "morvane-cli: warning: " << PrintablePath(preset.shown) << ": "
                 << prepared.warning << '\n';
        }
        std::optional<Conversion> conversion;
        try {
            if (prepared.conversionFailure) {
                std::rethrow_exception(prepared.conversionFailure);
            }
            if (!prepared.madeAhead && !options_.dryRun) {
                conversion = preparer_.ReadForConversion(preset, prepared.source.View());
            }
        } catch (const NotADevelopPresetFile& notAPreset) {
            // A preset that reads well but is of another kind is passed over.
            report_.Tell(preset, {}, Outcome::Skipped, notAPreset.Reason(), nullptr);
            return Outcome::Skipped;
        }
        if (options_.dryRun) {
            if (exists && options_.existing == Existing::Rename) {
                destination = FreeNameBeside(preset, destination);
            }
            planned_.insert(destination);
            report_.Tell(preset, destination, Outcome::Converted,
                         exists && options_.existing == Existing::Replace ? "replaced" : "",
                         nullptr);
            return Outcome::Converted;
        }
        // The tree's folders, each made once (one that cannot be made is tried again for the
        // next preset in it, never written into); what a killed run left in them goes.
        if (!madeFolders_.contains(preset.relativeFolder)) {
            if (!preset.relativeFolder.empty()) {
                CreateFoldersInside(options_.destinationFolder, preset.relativeFolder);
            }
            RemoveStaleTemporaries(JoinPath(options_.destinationFolder, preset.relativeFolder));
            madeFolders_.insert(preset.relativeFolder);
        }
        ConversionReport streamedReport;
        const FileContent content =
            prepared.madeAhead
                ? FileContent([&](const auto& write) { write(prepared.madeAhead->bytes); })
                : FileContent(
                      [&](const auto& write) { streamedReport = conversion->WriteTo(write); });
        const ConversionReport& report =
            prepared.madeAhead ? prepared.madeAhead->report : streamedReport;
        if (options_.existing == Existing::Replace) {
            guard_.Record(preset.shown, destination, WriteWholeFile(destination, content));
            report_.Tell(preset, destination, Outcome::Converted, exists ? "replaced" : "",
                         &report);
            return Outcome::Converted;
        }
        // Kept or given a name of its own: the name is taken only if free when the file is
        // complete, so a file another run wrote meanwhile is never replaced.
        const std::optional<WrittenFile> written = WriteNewFile(NamesFor(destination), content);
        if (!written) {
            report_.Tell(preset, destination, Outcome::Kept, "a file of that name is there",
                         nullptr);
            return Outcome::Kept;
        }
        guard_.Record(preset.shown, written->path, written->identity);
        report_.Tell(preset, written->path, Outcome::Converted, "", &report);
        return Outcome::Converted;
    }

    // The names a new output may take: its own, and with --existing rename, "name (2).xmp",
    // "name (3).xmp", ... after it.
    CandidateName NamesFor(const std::string& destination) const {
        if (options_.existing != Existing::Rename) {
            return [destination](std::size_t attempt) {
                return attempt == 0 ? destination : std::string();
            };
        }
        return [destination](std::size_t attempt) {
            return attempt == 0 ? destination : NumberedName(destination, attempt + 1);
        };
    }

    // "name (2).xmp" for "name.xmp".
    static std::string NumberedName(const std::string& destination, std::size_t number) {
        const std::string extension = ExtOf(destination, NativePathStyle(), FileNameCodePage());
        const std::string stem = destination.substr(0, destination.size() - extension.size());
        return stem + " (" + std::to_string(number) + ")" + extension;
    }

private:
    bool Planned(const std::string& destination) const {
        return options_.dryRun && planned_.contains(destination);
    }

    // In a dry run: what the guard would say of a destination planned twice.
    void CheckPlanned(const PresetInput& preset, const std::string& destination) const {
        if (planned_.contains(destination)) {
            throw DestinationRefused("Not converted \"" + preset.shown + "\": \"" + destination +
                                     "\" would be written from another preset of this run");
        }
    }

    // In a dry run: the first of "name (2).xmp", "name (3).xmp", ... that no file has and no
    // earlier preset would take.
    std::string FreeNameBeside(const PresetInput& preset, const std::string& destination) const {
        for (std::size_t number = 2;; ++number) {
            ThrowIfInterrupted();
            const std::string candidate = NumberedName(destination, number);
            if (NothingAt(candidate)) {
                if (!planned_.contains(candidate)) {
                    return candidate;
                }
            } else if (!IdentityOfEntry(candidate)) {
                // Neither free nor taken: a name the system cannot hold (one too long, say).
                throw DestinationRefused("Not converted \"" + preset.shown +
                                         "\": no name beside \"" + destination +
                                         "\" can be given to it (\"" + candidate + "\")");
            }
        }
    }

    const ConvertOptions& options_;
    const std::vector<PresetInput>& presets_;
    std::ostream& err_;
    RunReport report_;
    DestinationGuard guard_;
    std::set<std::string> planned_;
    std::set<std::string> madeFolders_;
    std::size_t next_ = 0;
    std::size_t pushed_ = 0;
    const ThreadedExecutor partMaker_;
    PresetPreparer preparer_;
    // Last: its thread starts once everything it uses exists, and stops before it goes.
    OrderedPipeline<std::size_t, PreparedPreset> ahead_;
};

// When nothing was found: the folders whose presets --recursive would find.
// `verb` says what --recursive would do with them.
void HintAtSubfolders(const std::vector<std::string>& inputs, const GatherOptions& options,
                      const char* verb, std::ostream& err) {
    for (const auto& input : inputs) {
        if (!FolderExists(input)) {
            continue;
        }
        if (const std::size_t below =
                PresetsInSubfolders(input, options.archiveCodePage, options.presetExtension);
            below > 0) {
            err << "morvane-cli: \"" << PrintableMessage(input) << "\" holds no preset itself but "
                << below << " in its subfolders; add --recursive (-r) to " << verb << " them\n";
        }
    }
}

} // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    if (options.makeDestination && NothingAt(options.destinationFolder)) {
        if (options.dryRun) {
            if (!options.quiet) {
                out << "would create " << PrintablePath(options.destinationFolder) << '\n';
            }
        } else {
            try {
                CreateFoldersFor(JoinPath(options.destinationFolder, "-"));
            } catch (const FileError& error) {
                err << "morvane-cli: " << PrintableMessage(error.Detail()) << '\n';
                return kExitSomeFailed;
            }
        }
    }
    const bool destinationPlanned =
        options.dryRun && options.makeDestination && NothingAt(options.destinationFolder);
    if (const std::string problem =
            destinationPlanned ? std::string() : FolderProblem(options.destinationFolder);
        !problem.empty()) {
        err << "morvane-cli: the destination folder \""
            << PrintableMessage(options.destinationFolder) << "\" " << problem << '\n';
        return kExitUsage;
    }
    if (const std::string* missing = MissingInput(options.inputs)) {
        err << "morvane-cli: \"" << PrintableMessage(*missing) << "\" does not exist\n";
        return kExitUsage;
    }
    const GatheredPresets gathered = GatherPresets(
        options.inputs, {options.codePage, options.recursive, SourceExtension(options.output)});
    for (const auto& failure : gathered.failures) {
        err << "morvane-cli: " << PrintableMessage(failure) << '\n';
    }
    const std::vector<PresetInput>& presets = gathered.presets;
    if (presets.empty()) {
        if (!options.recursive) {
            HintAtSubfolders(options.inputs,
                             {options.codePage, true, SourceExtension(options.output)}, "convert",
                             err);
        }
        if (gathered.failures.empty()) {
            err << "morvane-cli: no preset found\n";
        }
        return kExitSomeFailed;
    }
    ConvertRun run(options, presets, gathered.failures.size(), out, err);
    try {
        for (std::size_t i = 0; i < presets.size(); ++i) {
            ThrowIfInterrupted();
            if (!run.ConvertNext()) {
                break;
            }
        }
    } catch (const Interrupted& interrupted) {
        // The preset in flight left nothing behind; what was converted stays.
        run.Summarize();
        err << "morvane-cli: stopped by request\n";
        return kExitInterrupted + interrupted.signalNumber;
    }
    return run.Finish();
}

int RunList(const std::vector<std::string>& inputs, const GatherOptions& options, std::ostream& out,
            std::ostream& err) {
    for (const auto& input : inputs) {
        if (!FolderExists(input) && (ArchiveExtensionOf(input).empty() || NothingAt(input))) {
            err << "morvane-cli: \"" << PrintableMessage(input) << "\" "
                << (NothingAt(input) ? "does not exist" : "is neither a folder nor an archive")
                << '\n';
            return kExitUsage;
        }
    }
    const GatheredPresets gathered = GatherPresets(inputs, options);
    for (const auto& failure : gathered.failures) {
        err << "morvane-cli: " << PrintableMessage(failure) << '\n';
    }
    const std::vector<PresetInput>& presets = gathered.presets;
    for (const auto& preset : presets) {
        out << PrintablePath(preset.relativeFolder.empty()
                                 ? preset.name
                                 : JoinPath(preset.relativeFolder, preset.name))
            << '\n';
    }
    if (presets.empty() && !options.recursive) {
        HintAtSubfolders(inputs, options, "list", err);
    }
    return gathered.failures.empty() ? kExitSuccess : kExitSomeFailed;
}

} // namespace morvane::cli
