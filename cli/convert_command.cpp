#include "cli/convert_command.h"

#include "cli/printable_path.h"
#include "cli/progress.h"
#include "cli/run.h"
#include "engine/text/path.h"
#include "platform/interruption.h"
#include "presets/destination_guard.h"
#include "presets/preset_scan.h"

#include <ostream>

namespace morvane::cli {
namespace {

// Each input file as given; each input folder replaced by its presets in scan order. Throws
// FolderOpenError for a folder that cannot be read.
std::vector<std::string> CollectSources(const ConvertOptions& options) {
    std::vector<std::string> sources;
    for (const auto& input : options.inputs) {
        if (FolderExists(input)) {
            for (auto& path :
                 FindFilesByExt(input, kPresetPattern, NativePathStyle(), options.codePage)) {
                sources.push_back(std::move(path));
            }
        } else {
            sources.push_back(input);
        }
    }
    return sources;
}

// The first input that names nothing at all (a misspelt folder, say), if any.
const std::string* MissingInput(const std::vector<std::string>& inputs) {
    for (const auto& input : inputs) {
        if (NothingAt(input)) {
            return &input;
        }
    }
    return nullptr;
}

// Why `folder` cannot receive the presets, or empty when it can.
std::string DestinationProblem(const std::string& folder) {
    if (FolderExists(folder)) {
        return {};
    }
    return NothingAt(folder) ? "does not exist" : "is not a folder";
}

void PrintList(std::ostream& out, const char* label, const std::vector<std::string>& items) {
    out << "  " << label << " (" << items.size() << ")";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out << (i == 0 ? ": " : ", ") << items[i];
    }
    out << '\n';
}

// Converts the sources one by one; counts what became of them.
class ConvertRun {
public:
    ConvertRun(const ConvertOptions& options, std::ostream& out, std::ostream& err,
               std::size_t total)
        : options_(options), out_(out), err_(err), progress_(err, options.showProgress, total),
          total_(total) {}

    // False once the run is to stop (a failure with --stop-on-error).
    bool Convert(const std::string& source) {
        const std::string destination = DestinationFor(
            options_.destinationFolder, FileNameOf(source, NativePathStyle(), options_.codePage),
            options_.codePage);
        try {
            guard_.Check(source, destination);
            const ConversionReport report =
                ConvertPresetFile(options_.output, source, destination,
                                  {.codePage = options_.codePage, .wantReport = options_.report});
            guard_.Record(source, destination);
            ++converted_;
            progress_.Clear();
            out_ << PrintablePath(destination) << '\n';
            if (options_.report) {
                PrintList(out_, "carried over", report.carried);
                PrintList(out_, "defaults written", report.defaults);
                PrintList(out_, "left behind", report.leftBehind);
            }
        } catch (const FileError& error) {
            ++failed_;
            progress_.Clear();
            err_ << "morvane-cli: " << error.Detail() << '\n';
            if (options_.stopOnError) {
                return false;
            }
        }
        progress_.Show(converted_ + failed_);
        return true;
    }

    // The closing summary; the exit status.
    int Finish() {
        progress_.Clear();
        err_ << "Converted " << converted_ << " of " << total_
             << (total_ == 1 ? " preset" : " presets");
        if (failed_ > 0) {
            err_ << ", " << failed_ << " failed";
        }
        const std::size_t skipped = total_ - converted_ - failed_;
        if (skipped > 0) {
            err_ << ", " << skipped << " not attempted";
        }
        err_ << ".\n";
        return failed_ > 0 ? kExitSomeFailed : kExitSuccess;
    }

private:
    const ConvertOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    Progress progress_;
    DestinationGuard guard_;
    std::size_t total_;
    std::size_t converted_ = 0;
    std::size_t failed_ = 0;
};

} // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    if (const std::string problem = DestinationProblem(options.destinationFolder);
        !problem.empty()) {
        err << "morvane-cli: the destination folder \"" << options.destinationFolder << "\" "
            << problem << '\n';
        return kExitUsage;
    }
    if (const std::string* missing = MissingInput(options.inputs)) {
        err << "morvane-cli: \"" << *missing << "\" does not exist\n";
        return kExitUsage;
    }
    std::vector<std::string> sources;
    try {
        sources = CollectSources(options);
    } catch (const FileError& error) {
        err << "morvane-cli: " << error.Detail() << '\n';
        return kExitSomeFailed;
    }
    ConvertRun run(options, out, err, sources.size());
    try {
        for (const auto& source : sources) {
            ThrowIfInterrupted();
            if (!run.Convert(source)) {
                break;
            }
        }
    } catch (const Interrupted& interrupted) {
        // The preset in flight left nothing behind; what was converted stays.
        run.Finish();
        err << "morvane-cli: stopped by request\n";
        return kExitInterrupted + interrupted.signalNumber;
    }
    return run.Finish();
}

int RunList(const std::string& folder, std::ostream& out, std::ostream& err) {
    if (!FolderExists(folder)) {
        err << "morvane-cli: the folder \"" << folder << "\" "
            << (NothingAt(folder) ? "does not exist" : "is not a folder") << '\n';
        return kExitUsage;
    }
    try {
        const CodePage codePage = SystemCodePage();
        for (const auto& path :
             FindFilesByExt(folder, kPresetPattern, NativePathStyle(), codePage)) {
            out << PrintablePath(FileNameOf(path, NativePathStyle(), codePage)) << '\n';
        }
    } catch (const FileError& error) {
        err << "morvane-cli: " << error.Detail() << '\n';
        return kExitSomeFailed;
    }
    return kExitSuccess;
}

} // namespace morvane::cli
