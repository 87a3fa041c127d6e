#include "cli/convert_command.h"

#include "cli/progress.h"
#include "cli/run.h"
#include "engine/text/path.h"
#include "presets/preset_scan.h"

#include <ostream>

namespace morvane::cli {
namespace {

// Each input file as given; each input folder replaced by its presets in scan order.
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

void PrintList(std::ostream& out, const char* label, const std::vector<std::string>& items) {
    out << "  " << label << " (" << items.size() << ")";
    for (std::size_t i = 0; i < items.size(); ++i) {
        out << (i == 0 ? ": " : ", ") << items[i];
    }
    out << '\n';
}

} // namespace

int RunConvert(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
    if (!FolderExists(options.destinationFolder)) {
        err << "morvane-cli: the destination folder \"" << options.destinationFolder
            << "\" does not exist\n";
        return kExitUsage;
    }
    const std::vector<std::string> sources = CollectSources(options);
    Progress progress(err, options.showProgress, sources.size());
    std::size_t converted = 0;
    std::size_t failed = 0;
    for (const auto& source : sources) {
        const std::string destination = DestinationFor(
            options.destinationFolder, FileNameOf(source, NativePathStyle(), options.codePage),
            options.codePage);
        std::string failure;
        try {
            const ConversionReport report = ConvertPresetFile(
                options.output, source, destination, {options.codePage, {}, options.report});
            ++converted;
            progress.Clear();
            out << destination << '\n';
            if (options.report) {
                PrintList(out, "carried over", report.carried);
                PrintList(out, "defaults written", report.defaults);
                PrintList(out, "left behind", report.leftBehind);
            }
        } catch (const FileError& error) {
            failure = error.what();
        }
        if (!failure.empty()) {
            ++failed;
            progress.Clear();
            err << "morvane-cli: " << failure << '\n';
            if (options.stopOnError) {
                break;
            }
        }
        progress.Show(converted + failed);
    }
    progress.Clear();
    err << "Converted " << converted << " of " << sources.size()
        << (sources.size() == 1 ? " preset" : " presets");
    if (failed > 0) {
        err << ", " << failed << " failed";
    }
    const std::size_t skipped = sources.size() - converted - failed;
    if (skipped > 0) {
        err << ", " << skipped << " not attempted";
    }
    err << ".\n";
    return failed > 0 ? kExitSomeFailed : kExitSuccess;
}

int RunList(const std::string& folder, std::ostream& out, std::ostream& err) {
    if (!FolderExists(folder)) {
        err << "morvane-cli: the folder \"" << folder << "\" does not exist\n";
        return kExitUsage;
    }
    for (const auto& name : ListPresetNames(folder, NativePathStyle(), SystemCodePage())) {
        out << name << '\n';
    }
    return kExitSuccess;
}

} // namespace morvane::cli
