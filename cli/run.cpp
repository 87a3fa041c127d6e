#include "cli/run.h"

#include "cli/convert_command.h"
#include "engine/text/path.h"
#include "presets/archive_reader.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <ostream>

namespace morvane::cli {
namespace {

constexpr const char* kDescription =
    "Converts Lightroom develop presets (.lrtemplate) into Camera Raw settings presets (.xmp).";

constexpr const char* kPathsFooter =
    "Names that begin with \"-\" follow \"--\", as in: convert -o out -- -warm.lrtemplate\n"
    "Standard output has one path per line. A path holding a line break or another control\n"
    "character, or starting with a double quote, is printed in double quotes with C escapes\n"
    "(\\n, \\r, \\t, \\\\, \\\" and \\xHH). Names are written in UTF-8 (on a Windows console,\n"
    "in Unicode).";

// Windows accepts "/" between folders as well as "\\", and shells and scripts pass paths
// with either; the path primitives know only "\\" there, so arguments are made native first.
// ("/" is never the second byte of a two-byte character, so no character is split.)
std::string NativePath(std::string path) {
    if (NativePathStyle() == PathStyle::Windows) {
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    return path;
}

} // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        bool showProgress) {
    CLI::App app{kDescription, "morvane-cli"};
    app.set_version_flag("--version", std::string("morvane-cli ") + MORVANE_VERSION);
    app.require_subcommand(1);

    ConvertOptions convert;
    convert.showProgress = showProgress;
    std::string codePageName = "system";
    std::string flavourName = "old";
    auto* convertCommand = app.add_subcommand(
        "convert", "Convert preset files, or every preset of a folder, into DEST_DIR.");
    convertCommand
        ->add_option("--flavour", flavourName,
                     "old: for older Camera Raw (settings 6.5, process 5.7, overridable); "
                     "new: for Camera Raw 6.7 and later; modern: for current Camera Raw, "
                     "keeping every setting of the preset")
        ->check(CLI::IsMember({"old", "new", "modern"}))
        ->capture_default_str();
    convertCommand
        ->add_option("--code-page", codePageName,
                     "how the bytes of the presets are read: system, or 936 (Simplified Chinese)")
        ->check(CLI::IsMember({"system", "936"}))
        ->capture_default_str();
    convertCommand
        ->add_option("-o,--output", convert.destinationFolder,
                     "the existing folder that receives the .xmp files")
        ->required()
        ->type_name("DEST_DIR");
    convertCommand->add_flag("--stop-on-error", convert.stopOnError,
                             "stop at the first preset that fails, keeping what was written");
    convertCommand->add_flag("--report", convert.report,
                             "after each written file, list the settings carried over, the "
                             "defaults written and the settings left behind");
    convertCommand->add_flag("-r,--recursive", convert.recursive,
                             "a folder stands for the presets of its whole tree; the outputs "
                             "keep its folders");
    std::string existingName = "replace";
    convertCommand
        ->add_option("--existing", existingName,
                     "a file already at an output's name: replace it, skip (keep it), or rename "
                     "(write \"name (2).xmp\")")
        ->check(CLI::IsMember({"replace", "skip", "rename"}))
        ->capture_default_str();
    convertCommand->add_flag("--dry-run", convert.dryRun,
                             "print what would be written, replaced, kept, skipped or refused, "
                             "and write nothing");
    convertCommand->add_flag("--json", convert.json,
                             "print one JSON object per preset: source, output, status, reason "
                             "and the report's three lists");
    convertCommand
        ->add_option("--group", convert.group,
                     "the group every modern preset is listed under (by default, the name of "
                     "the folder that holds it)")
        ->type_name("NAME");
    convertCommand
        ->add_option("inputs", convert.inputs,
                     ArchivesAreRead()
                         ? "preset files, folders of presets, or archives of them (.zip, .7z, "
                           ".rar, .tar, .tar.gz)"
                         : "preset files, or folders of presets (this build reads no archives)")
        ->required()
        ->type_name("FILE");
    convertCommand->footer(kPathsFooter);

    std::string listFolder;
    bool listRecursive = false;
    auto* listCommand =
        app.add_subcommand("list", "Print the names of the presets of FOLDER, in folder order.");
    listCommand->add_flag("-r,--recursive", listRecursive,
                          "the presets of the whole tree, by their paths inside FOLDER");
    listCommand->add_option("folder", listFolder, "the folder to scan")
        ->required()
        ->type_name("FOLDER");
    listCommand->footer(kPathsFooter);

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        const int status = app.exit(error, out, err);
        return status == 0 ? kExitSuccess : kExitUsage;
    }

    if (convertCommand->parsed()) {
        convert.output = flavourName == "modern" ? Output::Modern
                         : flavourName == "new"  ? Output::New
                                                 : Output::Old;
        convert.codePage = codePageName == "936" ? CodePage::Chinese936() : SystemCodePage();
        convert.existing = existingName == "skip"     ? Existing::Skip
                           : existingName == "rename" ? Existing::Rename
                                                      : Existing::Replace;
        convert.destinationFolder = NativePath(convert.destinationFolder);
        std::transform(convert.inputs.begin(), convert.inputs.end(), convert.inputs.begin(),
                       NativePath);
        return RunConvert(convert, out, err);
    }
    return RunList(NativePath(listFolder), listRecursive, out, err);
}

} // namespace morvane::cli
