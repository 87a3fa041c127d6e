#include "cli/convert_command.h"

#include "cli/progress.h"
#include "cli/run.h"
#include "discovery/preset_scan.h"
#include "engine/conversion.h"
#include "engine/path.h"
#include "platform/file_errors.h"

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
        const std::string name = FileNameOf(source, NativePathStyle(), options.codePage);
        const std::string destination =
            JoinPath(options.destinationFolder,
                     ChangeExt(name, ".xmp", NativePathStyle(), options.codePage));
        try {
            ConvertPreset(options.flavour, source, destination, options.codePage);
            ++converted;
            progress.Clear();
            out << destination << '\n';
        } catch (const FileError& error) {
            ++failed;
            progress.Clear();
            err << "morvane-cli: " << error.what() << '\n';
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
    for (const auto& name : ListPresetNames(folder)) {
        out << name << '\n';
    }
    return kExitSuccess;
}

} // namespace morvane::cli
