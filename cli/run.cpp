#include "cli/run.h"

#include "cli/command_names.h"
#include "cli/convert_command.h"
#include "cli/path_list.h"
#include "cli/printable_path.h"
#include "engine/text/path.h"
#include "platform/file_errors.h"
#include "platform/files.h"
#include "presets/archive_reader.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <iterator>
#include <ostream>

namespace morvane::cli {
namespace {

constexpr const char* kDescription =
    "Converts Lightroom develop presets (.lrtemplate) into Camera Raw settings presets (.xmp),\n"
    "and with --flavour lrtemplate, Camera Raw presets back into Lightroom 4 to 6 presets.\n"
    "Run \"morvane-cli help COMMAND\" for a command's options.";

constexpr const char* kPathsFooter =
    "Names that begin with \"-\" follow \"--\", as in: convert -o out -- -warm.lrtemplate\n"
    "Standard output has one path per line. A path holding a line break or another control\n"
    "character, or starting with a double quote, is printed in double quotes with C escapes\n"
    "(\\n, \\r, \\t, \\\\, \\\" and \\xHH). Names are written in UTF-8 (on a Windows console,\n"
    "in Unicode).";

constexpr const char* kConvertFooter =
    "\n\nExamples:\n"
    "  morvane-cli convert -o Settings \"Develop Presets\"    a folder's presets, for current "
    "Camera Raw\n"
    "  morvane-cli convert -o Settings Film-Pack.zip         a zipped pack, its folders kept\n"
    "  morvane-cli convert -r -o Settings Film-Pack          a folder's whole tree\n"
    "  morvane-cli convert -o Presets Warm.xmp               a Camera Raw preset back to "
    ".lrtemplate\n"
    "Camera Raw's settings folder: %APPDATA%\\Adobe\\CameraRaw\\Settings on Windows,\n"
    "~/Library/Application Support/Adobe/CameraRaw/Settings on macOS.\n"
    "\nExit status: 0 when at least one preset was converted (or kept by --existing skip) and\n"
    "none failed; 1 when a preset failed, an input could not be read, or nothing was converted\n"
    "(no preset found, or every one skipped); 2 for a usage error; 130 when stopped by Ctrl-C.";

constexpr const char* kInputsHelp = "preset files, folders of presets, or archives of them (.zip, "
                                    ".7z, .rar, .tar, .tar.gz); - reads their paths from standard "
                                    "input, one a line";

const std::vector<std::string> kCommands = {"convert", "list", "help"};

// Windows accepts "/" between folders as well as "\\", and shells and scripts pass paths
// with either; the path primitives know only "\\" there, so arguments are made native first.
// ("/" is never the second byte of a two-byte character, so no character is split.)
std::string NativePath(std::string path) {
    if (NativePathStyle() == PathStyle::Windows) {
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    return path;
}

// A usage error: the message and the way to the help.
int UsageError(std::ostream& err, const std::string& message) {
    err << "morvane-cli: " << PrintableMessage(message)
        << "\nRun \"morvane-cli --help\" for the commands.\n";
    return kExitUsage;
}

// What is wrong with the first argument, which names a command or asks for help or the
// version; empty when nothing is.
std::string FirstArgumentProblem(const std::string& first) {
    if (first.starts_with('-')) {
        for (const char* known : {"-h", "--help", "-V", "--version"}) {
            if (first == known) {
                return {};
            }
        }
        return "unknown option '" + first + "'";
    }
    if (std::find(kCommands.begin(), kCommands.end(), first) != kCommands.end()) {
        return {};
    }
    std::string problem = "unknown command '" + first + "'";
    if (const std::string likely = LikelyCommand(first, kCommands); !likely.empty()) {
        problem += "; did you mean '" + likely + "'?";
    }
    return problem;
}

// The option names of `commands`, as they are typed ("--flavour", "-o").
std::vector<std::string> OptionNames(const std::vector<CLI::App*>& commands) {
    std::vector<std::string> names;
    for (const CLI::App* command : commands) {
        for (const CLI::Option* option : command->get_options()) {
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
            for (const std::string& name : option->get_snames()) {
                names.push_back("-" + name);
            }
        }
    }
    return names;
}

// What the argument parser found wrong, in the program's own words: an unknown option with
// the one it most likely misspells, anything else as the parser says it.
std::string ParseProblem(const CLI::ParseError& error, const std::vector<CLI::App*>& commands) {
    std::string message = error.what();
    for (const std::string_view start : {"The following argument was not expected: ",
                                         "The following arguments were not expected: "}) {
        if (!message.starts_with(start)) {
            continue;
        }
        const std::string unexpected = message.substr(start.size());
        const std::string first = unexpected.substr(0, unexpected.find(' '));
        if (!first.starts_with("-")) {
            return "unexpected argument '" + unexpected + "'";
        }
        std::string problem = "unknown option '" + first + "'";
        const std::string word = first.substr(0, first.find('='));
        if (const std::string likely = LikelyCommand(word, OptionNames(commands));
            !likely.empty()) {
            problem += "; did you mean '" + likely + "'?";
        }
        return problem;
    }
    if (!message.empty()) {
        message.front() =
            static_cast<char>(std::tolower(static_cast<unsigned char>(message.front())));
    }
    return message;
}

// Every input, with "-" replaced by the paths standard input lists and the paths of the
// --files-from list added; made native.
std::vector<std::string> ExpandInputs(const std::vector<std::string>& arguments,
                                      const std::string& filesFrom, std::istream& in) {
    std::string standardInput;
    bool standardInputRead = false;
    const auto listOnStandardInput = [&] {
        if (!standardInputRead) {
            standardInput.assign(std::istreambuf_iterator<char>(in), {});
            standardInputRead = true;
            return PathsInList(ListText(standardInput), "the list on standard input");
        }
        return std::vector<std::string>{};
    };
    std::vector<std::string> inputs;
    const auto add = [&inputs](const std::vector<std::string>& paths) {
        inputs.insert(inputs.end(), paths.begin(), paths.end());
    };
    for (const auto& argument : arguments) {
        if (argument == "-") {
            add(listOnStandardInput());
        } else {
            inputs.push_back(argument);
        }
    }
    if (filesFrom == "-") {
        add(listOnStandardInput());
    } else if (!filesFrom.empty()) {
        add(PathsInList(ListText(ReadStreamToEnd(NativePath(filesFrom)).View()),
                        "the list \"" + filesFrom + "\""));
    }
    std::transform(inputs.begin(), inputs.end(), inputs.begin(), NativePath);
    return inputs;
}

} // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, bool showProgress, Language language) {
    if (args.empty()) {
        return UsageError(err, "no command given");
    }
    if (const std::string problem = FirstArgumentProblem(args.front()); !problem.empty()) {
        return UsageError(err, problem);
    }

    CLI::App app{kDescription, "morvane-cli"};
    app.set_version_flag("-V,--version", std::string("morvane-cli ") + MORVANE_VERSION);
    app.require_subcommand(1);

    ConvertOptions convert;
    convert.showProgress = showProgress;
    std::string codePageName = "system";
    std::string flavourName = "modern";
    std::string filesFrom;
    std::vector<std::string> inputArguments;
    auto* convertCommand = app.add_subcommand(
        "convert", "Convert preset files, or every preset of a folder, into DEST_DIR.");
    auto* flavourOption = convertCommand->add_option(
        "--flavour,--flavor", flavourName,
        "modern (the default): for current Camera Raw, keeping every setting of "
        "the preset; old: for older Camera Raw (settings 6.5, process 5.7, "
        "overridable), resetting every setting the preset does not name; new: the "
        "same for Camera Raw 6.7 and later; lrtemplate: the other way, Camera Raw "
        ".xmp presets into .lrtemplate presets for Lightroom 4 to 6, leaving behind "
        "(and reporting) what those cannot hold; without it, inputs that hold "
        "only Camera Raw presets go to .lrtemplate");
    flavourOption->check(CLI::IsMember({"old", "new", "modern", "lrtemplate"}))
        ->capture_default_str();
    convertCommand
        ->add_option("--code-page", codePageName,
                     "how the bytes of the presets are read: system, or 936 (Simplified Chinese)")
        ->check(CLI::IsMember({"system", "936"}))
        ->capture_default_str();
    convertCommand
        ->add_option("-o,--output", convert.destinationFolder,
                     "the folder that receives the converted files, .xmp (.lrtemplate with "
                     "--flavour lrtemplate); it must exist unless --mkdir")
        ->required()
        ->type_name("DEST_DIR");
    convertCommand->add_flag("--mkdir", convert.makeDestination,
                             "create the destination folder and the folders above it");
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
    convertCommand->add_flag("-n,--dry-run", convert.dryRun,
                             "print what would be written, replaced, kept, skipped or refused, "
                             "and write nothing");
    convertCommand->add_flag("-q,--quiet", convert.quiet,
                             "print nothing but errors (and --json's lines)");
    convertCommand->add_flag("--json", convert.json,
                             "print one JSON object per preset: source, output, status, reason "
                             "and the report's three lists");
    convertCommand
        ->add_option("--group", convert.group,
                     "the group every modern preset is listed under (by default, the name of "
                     "the folder that holds it)")
        ->type_name("NAME");
    convertCommand
        ->add_option("--files-from", filesFrom,
                     "also convert the paths FILE lists, one a line (- for standard input)")
        ->type_name("FILE");
    convertCommand->add_option("inputs", inputArguments, kInputsHelp)->type_name("FILE");
    convertCommand->footer(std::string(kPathsFooter) + kConvertFooter);

    std::vector<std::string> listInputs;
    bool listRecursive = false;
    std::string listCodePageName = "system";
    auto* listCommand = app.add_subcommand(
        "list", "Print the names of the presets of each FOLDER or ARCHIVE, in folder order.");
    listCommand->add_flag("-r,--recursive", listRecursive,
                          "the presets of the whole tree, by their paths inside FOLDER");
    listCommand
        ->add_option("--code-page", listCodePageName,
                     "how an archive's member names not marked as UTF-8 are read: system, or "
                     "936 (Simplified Chinese)")
        ->check(CLI::IsMember({"system", "936"}))
        ->capture_default_str();
    listCommand->add_option("inputs", listInputs, "the folders or archives to list")
        ->required()
        ->type_name("FOLDER");
    listCommand->footer(kPathsFooter);

    if (args.front() == "help") {
        if (args.size() == 1) {
            out << app.help();
            return kExitSuccess;
        }
        for (auto* command : {convertCommand, listCommand}) {
            if (args[1] == command->get_name()) {
                out << command->help("morvane-cli");
                return kExitSuccess;
            }
        }
        return UsageError(err, FirstArgumentProblem(args[1]));
    }

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Help and the version are printed as asked; every other mistake is told as the
        // program's own usage errors are.
        if (error.get_exit_code() == 0) {
            app.exit(error, out, err);
            return kExitSuccess;
        }
        return UsageError(err, ParseProblem(error, {convertCommand, listCommand}));
    }

    if (convertCommand->parsed()) {
        if (inputArguments.empty() && filesFrom.empty()) {
            return UsageError(err, "convert: no preset, folder or archive given");
        }
        convert.outputGiven = flavourOption->count() > 0;
        convert.output = flavourName == "old"          ? Output::Old
                         : flavourName == "new"        ? Output::New
                         : flavourName == "lrtemplate" ? Output::Lrtemplate
                                                       : Output::Modern;
        convert.codePage = codePageName == "936" ? CodePage::Chinese936() : SystemCodePage();
        convert.existing = existingName == "skip"     ? Existing::Skip
                           : existingName == "rename" ? Existing::Rename
                                                      : Existing::Replace;
        convert.destinationFolder = NativePath(convert.destinationFolder);
        try {
            convert.inputs = ExpandInputs(inputArguments, filesFrom, in);
        } catch (const FileError& error) {
            return UsageError(err, error.Detail());
        } catch (const PathListError& error) {
            return UsageError(err, error.what());
        }
        convert.language = language;
        return RunConvert(convert, out, err);
    }
    std::transform(listInputs.begin(), listInputs.end(), listInputs.begin(), NativePath);
    return RunList(
        listInputs,
        {.archiveCodePage = listCodePageName == "936" ? CodePage::Chinese936() : SystemCodePage(),
         .recursive = listRecursive,
         .inNameOrder = true},
        out, err, language);
}

} // namespace morvane::cli
