/*
 * Carries out converting and listing presets from the command line. RunConvert settles the
 * destination folder, checks the inputs, gathers the presets and hands them to ConvertGathered,
 * which runs the batch; the batch calls a listener for each preset, and the listener passes the
 * outcome to the run's report. RunList checks and gathers in the same way but only prints names.
 * Problems go to `err` and the return value is the exit code: a wrong input is a usage error found
 * before anything is gathered, while failures met later give kExitSomeFailed.
 */
#include "cli/convert_command.h"

#include "cli/printable_path.h"
#include "cli/run.h"
#include "cli/run_report.h"
#include "engine/preset_kind.h"
#include "engine/text/path.h"
#include "engine/text/text.h"
#include "platform/interruption.h"
#include "presets/archive_reader.h"
#include "presets/preset_batch.h"
#include "presets/preset_direction.h"
#include "presets/preset_packs.h"
#include "presets/preset_reader.h"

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
            // Points into the caller's vector, so it is good only as long as that vector is
            // unchanged.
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

// Tells the user what became of each preset of the batch, through the run's report.
class ReportingListener : public BatchListener {
public:
    ReportingListener(const ConvertOptions& options, RunReport& report, std::ostream& err)
        : options_(options), report_(report), err_(err) {}

    void Warned(const PresetInput& preset, const std::string& warning) override {
        if (!options_.quiet) {
            // The progress display is cleared first, so that the warning does not run into it.
            report_.ClearProgress();
            err_ << "morvane-cli: "
                 << PrintableMessage(Formatted("warning: {}: {}",
                                               {PrintablePath(preset.shown), warning},
                                               options_.language))
                 << '\n';
        }
    }

    void Heard(const PresetResult& result) override {
        report_.Count(result.outcome);
        // For a replaced file the word "replaced" goes out in place of the batch's own reason.
        report_.Tell(result.preset, result.destination, result.outcome,
                     result.replaced ? "replaced" : result.reason, result.report);
        report_.ShowProgress();
    }

private:
    // References, not copies: the options, the report and the stream must outlive the listener, as
    // they do in ConvertGathered.
    const ConvertOptions& options_;
    RunReport& report_;
    std::ostream& err_;
};

// Declared here because RunConvert calls it before its definition. The unnamed namespace is
// reopened further down for the body, and both blocks name the same function.
int ConvertGathered(const ConvertOptions& options, const GatheredPresets& gathered,
                    std::ostream& out, std::ostream& err);

// When nothing was found: the folders whose presets --recursive would find.
// `verb` says what --recursive would do with them.
void HintAtSubfolders(const std::vector<std::string>& inputs, const GatherOptions& options,
                      const char* verb, Language language, std::ostream& err) {
    for (const auto& input : inputs) {
        // Only folders can have subfolders to search, so files and archives are passed over. Each
        // folder that qualifies gets a hint of its own.
        if (!FolderExists(input)) {
            continue;
        }
        if (const std::size_t below =
                PresetsInSubfolders(input, options.archiveCodePage, options.presetExtension);
            below > 0) {
            // The verb is joined in before Formatted sees the text, so "convert" and "list" each
            // make a message template of their own, with the folder and the count still to be
            // filled in.
            const std::string hint = std::string("\"{}\" holds no preset itself but {} in its "
                                                 "subfolders; add --recursive (-r) to ") +
                                     verb + " them";
            err << "morvane-cli: "
                << PrintableMessage(Formatted(hint, {input, std::to_string(below)}, language))
                << '\n';
        }
    }
}

} // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    if (options.makeDestination && NothingAt(options.destinationFolder)) {
        // A dry run says what it would create and leaves the disk as it is.
        if (options.dryRun) {
            if (!options.quiet) {
                out << PrintableMessage(Formatted("would create {}",
                                                  {PrintablePath(options.destinationFolder)},
                                                  options.language))
                    << '\n';
            }
        } else {
            try {
                CreateFolders(options.destinationFolder);
            } catch (const FileError& error) {
                err << "morvane-cli: "
                    << PrintableMessage(Translated(error.Detail(), options.language)) << '\n';
                return kExitSomeFailed;
            }
        }
    }
    // After a real run has created the folder, or returned on failure, this is false. In a dry run
    // with --mkdir the folder is still absent, and without this exception the check below would
    // end the run with a usage error.
    const bool destinationPlanned =
        options.dryRun && options.makeDestination && NothingAt(options.destinationFolder);
    if (const std::string problem =
            destinationPlanned ? std::string() : FolderProblem(options.destinationFolder);
        !problem.empty()) {
        err << "morvane-cli: "
            << PrintableMessage(Formatted(
                   NothingAt(options.destinationFolder)
                       ? "the destination folder \"{}\" does not exist; add --mkdir to create it"
                       : "the destination folder \"{}\" is not a folder",
                   {options.destinationFolder}, options.language))
            << '\n';
        return kExitUsage;
    }
    // One missing input ends the run before any preset is gathered, so a misspelt name among
    // several good ones converts nothing.
    if (const std::string* missing = MissingInput(options.inputs)) {
        err << "morvane-cli: "
            << PrintableMessage(Formatted("\"{}\" does not exist", {*missing}, options.language))
            << '\n';
        return kExitUsage;
    }
    // In the order Windows lists a folder, on every system.
    const DirectedPresets directed = GatherPresetsToConvert(
        options.inputs,
        {.archiveCodePage = options.codePage, .recursive = options.recursive, .inNameOrder = true},
        options.output, options.outputGiven);
    // Gathering may settle on another output than the one in `options`, for instance when .xmp
    // files are given. The caller's options are const, so the choice travels in a copy, and
    // ConvertGathered must receive that copy to look for and write the right kind of preset.
    ConvertOptions followed = options;
    followed.output = directed.output;
    if (directed.turnedBack && !options.quiet && !options.json) {
        err << "morvane-cli: "
            << Translated("Camera Raw presets (.xmp) given: converting them back to Lightroom's "
                          ".lrtemplate (--flavour lrtemplate)",
                          options.language)
            << '\n';
    }
    return ConvertGathered(followed, directed.gathered, out, err);
}

namespace {

int ConvertGathered(const ConvertOptions& options, const GatheredPresets& gathered,
                    std::ostream& out, std::ostream& err) {
    // An input that could not be gathered is reported but does not stop the rest. The number of
    // failures is passed to the report below.
    for (const auto& failure : gathered.failures) {
        err << "morvane-cli: " << PrintableMessage(Translated(failure, options.language)) << '\n';
    }
    const std::vector<PresetInput>& presets = gathered.presets;
    if (presets.empty()) {
        // With --recursive the subfolders have been searched already, so there is nothing to hint
        // at.
        if (!options.recursive) {
            // The extension follows the output, so the hint counts the kind of file this
            // conversion would read.
            HintAtSubfolders(options.inputs,
                             {options.codePage, true, SourceExtension(options.output)}, "convert",
                             options.language, err);
        }
        // Left out when a failure was printed above, since that already explains the empty result.
        if (gathered.failures.empty()) {
            err << "morvane-cli: " << Translated("no preset found", options.language) << '\n';
        }
        return kExitSomeFailed;
    }
    RunReport report(options, presets.size(), gathered.failures.size(), out, err);
    ReportingListener listener(options, report, err);
    // JSON output asks the batch for each preset's report too, even when no report was requested
    // by itself.
    const BatchPolicy policy{.output = options.output,
                             .codePage = options.codePage,
                             .destinationFolder = options.destinationFolder,
                             .existing = options.existing,
                             .dryRun = options.dryRun,
                             .stopAtFirstFailure = options.stopOnError,
                             .wantReport = options.report || options.json,
                             .group = options.group};
    try {
        RunBatch(presets, policy, listener);
    } catch (const Interrupted& interrupted) {
        // The preset in flight left nothing behind; what was converted stays.
        report.Summarize();
        err << "morvane-cli: " << Translated("stopped by request", options.language) << '\n';
        // The signal number is added to the base, so the caller can tell which signal stopped the
        // run: SIGINT, number 2, gives kExitInterrupted + 2.
        return kExitInterrupted + interrupted.signalNumber;
    } catch (const FileError& error) {
        err << "morvane-cli: " << PrintableMessage(Translated(error.Detail(), options.language))
            << '\n';
        return kExitSomeFailed;
    }
    return report.Finish();
}

} // namespace

int RunList(const std::vector<std::string>& inputs, const GatherOptions& options, std::ostream& out,
            std::ostream& err, Language language) {
    for (const auto& input : inputs) {
        // A folder passes, and so does an existing path with an archive's extension. A missing
        // archive or a file of another kind ends the command before anything is listed, even if
        // the other inputs are good.
        if (!FolderExists(input) && (ArchiveExtensionOf(input).empty() || NothingAt(input))) {
            err << "morvane-cli: "
                << PrintableMessage(Formatted(NothingAt(input)
                                                  ? "\"{}\" does not exist"
                                                  : "\"{}\" is neither a folder nor an archive",
                                              {input}, language))
                << '\n';
            return kExitUsage;
        }
    }
    const GatheredPresets gathered = GatherPresets(inputs, options);
    for (const auto& failure : gathered.failures) {
        err << "morvane-cli: " << PrintableMessage(Translated(failure, language)) << '\n';
    }
    const std::vector<PresetInput>& presets = gathered.presets;
    for (const auto& preset : presets) {
        // The folder within the input is put in front of the name, so that presets of the same
        // name in different subfolders can be told apart.
        out << PrintablePath(preset.relativeFolder.empty()
                                 ? preset.name
                                 : JoinPath(preset.relativeFolder, preset.name))
            << '\n';
    }
    if (presets.empty() && !options.recursive) {
        HintAtSubfolders(inputs, options, "list", language, err);
    }
    // An empty list is no failure here: only inputs that could not be gathered change the exit
    // code, whereas ConvertGathered returns kExitSomeFailed when it has nothing to convert.
    return gathered.failures.empty() ? kExitSuccess : kExitSomeFailed;
}

} // namespace morvane::cli
