/*
 * Reads the command line, answers requests for help and the version, and hands the rest to
 * RunConvert or RunList. The first argument is checked before the parser is built, so a mistyped
 * command gets this program's own message. The parser then fills local variables, which are turned
 * into options once parsing has succeeded. Mistakes found on the way, unreadable path lists among
 * them, end in UsageError, before any preset is converted.
 */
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

// Ends the help of both commands. For convert, kConvertFooter follows directly, hence the line
// breaks that one opens with.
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

// The words allowed as first argument, and the candidates for "did you mean". A new subcommand
// must be added here as well, or FirstArgumentProblem refuses it before the parser sees it. "help"
// is not known to the parser; Run answers it itself.
const std::vector<std::string> kCommands = {"convert", "list", "help"};

// Windows accepts "/" between folders as well as "\\", and shells and scripts pass paths
// with either; the path primitives know only "\\" there, so arguments are made native first.
// ("/" is never the second byte of a two-byte character, so no character is split.)
std::string NativePath(std::string path) {
    // Elsewhere the path is left alone, since a backslash can be part of a file name there.
    if (NativePathStyle() == PathStyle::Windows) {
        std::replace(path.begin(), path.end(), '/', '\\');
    }
    return path;
}

// A usage error: the message and the way to the help, in `language`.
int UsageError(std::ostream& err, const std::string& message, Language language) {
    // The message can quote what the user typed, so it is made printable after translation and
    // stays on one line.
    err << "morvane-cli: " << PrintableMessage(Translated(message, language)) << '\n'
        << Translated("Run \"morvane-cli --help\" for the commands.", language) << '\n';
    // Returned so that callers can report and leave in one statement.
    return kExitUsage;
}

// What is wrong with the first argument, which names a command or asks for help or the
// version; empty when nothing is.
std::string FirstArgumentProblem(const std::string& first) {
    // Only these four options may stand before a command, and they must match exactly. "-o out
    // convert" is thus refused as an unknown option '-o', although convert itself has one.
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
    // An empty answer means that no command is close enough to suggest.
    if (const std::string likely = LikelyCommand(first, kCommands); !likely.empty()) {
        problem += "; did you mean '" + likely + "'?";
    }
    return problem;
}

// The long option names of `command` and of the program ("--flavour", "--help"): what a
// misspelt long option is likely to be. (A wrong one-letter option is no misspelling of
// another.)
std::vector<std::string> LongOptionNames(const CLI::App& program, const CLI::App& command) {
    std::vector<std::string> names;
    for (const CLI::App* app : {&command, &program}) {
        for (const CLI::Option* option : app->get_options()) {
            // The parser gives long names without their dashes. They are put back so that the
            // names compare with the word as typed.
            for (const std::string& name : option->get_lnames()) {
                names.push_back("--" + name);
            }
        }
    }
    return names;
}

// What the argument parser found wrong, in the program's own words: an unknown option with
// the one of `command` it most likely misspells, anything else as the parser says it.
std::string ParseProblem(const CLI::ParseError& error, const CLI::App& program,
                         const CLI::App& command) {
    std::string message = error.what();
    // These are the parser's own English openings for leftover arguments, in the singular and the
    // plural. Should its wording change, the message falls through to the general case below and
    // is still shown, without a suggestion.
    for (const std::string_view start : {"The following argument was not expected: ",
                                         "The following arguments were not expected: "}) {
        if (!message.starts_with(start)) {
            continue;
        }
        const std::string unexpected = message.substr(start.size());
        // Several leftovers come joined by spaces. If the first is an option, it alone is
        // reported, as what follows may just be its value; otherwise the whole text is quoted.
        const std::string first = unexpected.substr(0, unexpected.find(' '));
        if (!first.starts_with("-")) {
            return "unexpected argument '" + unexpected + "'";
        }
        std::string problem = "unknown option '" + first + "'";
        // The value is cut off before comparing: "--ouput=out" is looked up as "--ouput", while
        // the message quotes it in full.
        const std::string word = first.substr(0, first.find('='));
        if (const std::string likely = word.starts_with("--")
                                           ? LikelyCommand(word, LongOptionNames(program, command))
                                           : std::string();
            !likely.empty()) {
            problem += "; did you mean '" + likely + "'?";
        }
        return problem;
    }
    // The text follows "morvane-cli: ", so it starts in lower case. An empty string has no first
    // character to change, and tolower needs a value in the range of unsigned char.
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
    // Standard input can be read to its end just once. A second "-", or --files-from - after a "-"
    // argument, adds nothing, so no path is doubled and no second read is tried.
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
    // The paths of a list take the place of the "-" that asked for it, so the order given is kept.
    // A line "-" inside a list remains a path; lists are not expanded again.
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
        // The file's bytes and the decoded text are temporaries that last until this statement
        // ends, which is enough because PathsInList returns copies. Errors name the list as it was
        // typed, not in its native form.
        add(PathsInList(ListText(ReadStreamToEnd(NativePath(filesFrom)).View()),
                        "the list \"" + filesFrom + "\""));
    }
    // Done last, so that paths from lists are converted along with the typed ones.
    std::transform(inputs.begin(), inputs.end(), inputs.begin(), NativePath);
    return inputs;
}

} // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
        std::ostream& err, bool showProgress, Language language) {
    // Must come first: the checks below read args.front().
    if (args.empty()) {
        return UsageError(err, "no command given", language);
    }
    if (const std::string problem = FirstArgumentProblem(args.front()); !problem.empty()) {
        return UsageError(err, problem, language);
    }

    // The help in the user's language; option names, values and placeholders as typed.
    const auto say = [language](std::string_view english) { return Translated(english, language); };
    CLI::App app{say(kDescription), "morvane-cli"};
    // Must run before add_subcommand: a subcommand takes over its parent's formatter and option
    // defaults when it is created, so a later change of the default group would miss its options.
    if (language == Language::Chinese) {
        const auto formatter = app.get_formatter();
        for (const auto& [label, chinese] :
             {std::pair{"Usage", "用法"}, std::pair{"OPTIONS", "选项"},
              std::pair{"SUBCOMMAND", "命令"}, std::pair{"REQUIRED", "必需"},
              std::pair{"Positionals", "参数"}}) {
            formatter->label(label, chinese);
        }
        app.option_defaults()->group("选项");
    }
    // Each command's help flag is made with its command, in the group its options go in.
    const auto commandHelp = [&say](CLI::App& command) {
        // The App constructor has already made a help flag with English text and the old default
        // group. Setting it again replaces that flag with one in the user's language and the
        // current group.
        command.set_help_flag("-h,--help", say("Print this help message and exit"));
        command.group(say("Subcommands"));
    };
    commandHelp(app);
    app.set_version_flag("-V,--version", std::string("morvane-cli ") + MORVANE_VERSION,
                         say("Display program version information and exit"));
    // Exactly one command must be given. After a successful parse, a run that is not convert is
    // therefore list, which the end of this function relies on.
    app.require_subcommand(1);

    // The parser keeps references to these variables and writes into them during parse, so they
    // must live as long as app. Their starting values are the defaults when an option is not
    // given.
    ConvertOptions convert;
    convert.showProgress = showProgress;
    std::string codePageName = "system";
    std::string flavourName = "modern";
    std::string filesFrom;
    std::vector<std::string> inputArguments;
    auto* convertCommand = app.add_subcommand(
        "convert", say("Convert preset files, or every preset of a folder, into DEST_DIR."));
    commandHelp(*convertCommand);
    // The option is kept because the text alone cannot tell a typed "modern" from the default; its
    // count can.
    auto* flavourOption = convertCommand->add_option(
        "--flavour,--flavor", flavourName,
        say("modern (the default): for current Camera Raw, keeping every setting of "
            "the preset; old: for older Camera Raw (settings 6.5, process 5.7, "
            "overridable), resetting every setting the preset does not name; new: the "
            "same for Camera Raw 6.7 and later; lrtemplate: the other way, Camera Raw "
            ".xmp presets into .lrtemplate presets for Lightroom 4 to 6, leaving behind "
            "(and reporting) what those cannot hold; without it, inputs that hold "
            "only Camera Raw presets go to .lrtemplate"));
    // IsMember turns other values away during parsing, so the choices made below need no error
    // case. capture_default_str takes the variable's value at this moment for the help, so the
    // default must already be set.
    flavourOption->check(CLI::IsMember({"old", "new", "modern", "lrtemplate"}))
        ->capture_default_str();
    convertCommand
        ->add_option(
            "--code-page", codePageName,
            say("how the bytes of the presets are read: system, or 936 (Simplified Chinese)"))
        ->check(CLI::IsMember({"system", "936"}))
        ->capture_default_str();
    // The parser insists that the option is given but not that the folder exists: with --mkdir it
    // may still have to be made.
    convertCommand
        ->add_option("-o,--output", convert.destinationFolder,
                     say("the folder that receives the converted files, .xmp (.lrtemplate with "
                         "--flavour lrtemplate); it must exist unless --mkdir"))
        ->required()
        ->type_name("DEST_DIR");
    convertCommand->add_flag("--mkdir", convert.makeDestination,
                             say("create the destination folder and the folders above it"));
    convertCommand->add_flag("--stop-on-error", convert.stopOnError,
                             say("stop at the first preset that fails, keeping what was written"));
    convertCommand->add_flag("--report", convert.report,
                             say("after each written file, list the settings carried over, the "
                                 "defaults written and the settings left behind"));
    convertCommand->add_flag("-r,--recursive", convert.recursive,
                             say("a folder stands for the presets of its whole tree; the outputs "
                                 "keep its folders"));
    std::string existingName = "replace";
    convertCommand
        ->add_option(
            "--existing", existingName,
            say("a file already at an output's name: replace it, skip (keep it), or rename "
                "(write \"name (2).xmp\")"))
        ->check(CLI::IsMember({"replace", "skip", "rename"}))
        ->capture_default_str();
    convertCommand->add_flag("-n,--dry-run", convert.dryRun,
                             say("print what would be written, replaced, kept, skipped or refused, "
                                 "and write nothing"));
    convertCommand->add_flag("-q,--quiet", convert.quiet,
                             say("print nothing but errors (and --json's lines)"));
    convertCommand->add_flag("--json", convert.json,
                             say("print one JSON object per preset: source, output, status, reason "
                                 "and the report's three lists"));
    convertCommand
        ->add_option("--group", convert.group,
                     say("the group every modern preset is listed under (by default, the name of "
                         "the folder that holds it)"))
        ->type_name("NAME");
    convertCommand
        ->add_option("--files-from", filesFrom,
                     say("also convert the paths FILE lists, one a line (- for standard input)"))
        ->type_name("FILE");
    // Not marked as required, because --files-from can supply all the paths. Run checks after
    // parsing that at least one of the two was given.
    convertCommand->add_option("inputs", inputArguments, say(kInputsHelp))->type_name("FILE");
    convertCommand->footer(say(kPathsFooter) + say(kConvertFooter));

    std::vector<std::string> listInputs;
    bool listRecursive = false;
    std::string listCodePageName = "system";
    auto* listCommand = app.add_subcommand(
        "list", say("Print the names of the presets of each FOLDER or ARCHIVE, in folder order."));
    commandHelp(*listCommand);
    listCommand->add_flag("-r,--recursive", listRecursive,
                          say("the presets of the whole tree, by their paths inside FOLDER"));
    // The same choices as convert's option, kept in a variable of its own: here it concerns
    // archive member names, there the bytes of the presets.
    listCommand
        ->add_option("--code-page", listCodePageName,
                     say("how an archive's member names not marked as UTF-8 are read: system, or "
                         "936 (Simplified Chinese)"))
        ->check(CLI::IsMember({"system", "936"}))
        ->capture_default_str();
    // There is no --files-from here, so the parser itself can require an input.
    listCommand->add_option("inputs", listInputs, say("the folders or archives to list"))
        ->required()
        ->type_name("FOLDER");
    listCommand->footer(say(kPathsFooter));

    // Answered after the commands are set up, since their help is built from their options, and
    // before parsing, since the parser has no "help" command.
    if (args.front() == "help") {
        if (args.size() == 1) {
            out << app.help();
            return kExitSuccess;
        }
        for (auto* command : {convertCommand, listCommand}) {
            if (args[1] == command->get_name()) {
                // The program's name is passed so that the usage line reads "morvane-cli convert"
                // and not just "convert".
                out << command->help("morvane-cli");
                return kExitSuccess;
            }
        }
        return UsageError(err, FirstArgumentProblem(args[1]), language);
    }

    try {
        // This overload of parse expects the arguments last to first and takes them off the vector
        // as it goes, hence a reversed copy that it may change.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& error) {
        // Help and the version are printed as asked; every other mistake is told as the
        // program's own usage errors are.
        if (error.get_exit_code() == 0) {
            app.exit(error, out, err);
            return kExitSuccess;
        }
        // Picks whose options are searched for a likely spelling. If the first argument was a
        // program option such as -h, convert's are used.
        const CLI::App& command = args.front() == "list" ? *listCommand : *convertCommand;
        return UsageError(err, ParseProblem(error, app, command), language);
    }

    if (convertCommand->parsed()) {
        if (inputArguments.empty() && filesFrom.empty()) {
            return UsageError(err, "convert: no preset, folder or archive given", language);
        }
        // False lets the output follow the kind of the inputs, even though "modern" is filled in
        // just below.
        convert.outputGiven = flavourOption->count() > 0;
        // What remains after the three tests can only be "modern".
        convert.output = flavourName == "old"          ? Output::Old
                         : flavourName == "new"        ? Output::New
                         : flavourName == "lrtemplate" ? Output::Lrtemplate
                                                       : Output::Modern;
        convert.codePage = codePageName == "936" ? CodePage::Chinese936() : SystemCodePage();
        convert.existing = existingName == "skip"     ? Existing::Skip
                           : existingName == "rename" ? Existing::Rename
                                                      : Existing::Replace;
        convert.destinationFolder = NativePath(convert.destinationFolder);
        // The lists are read in full before the conversion starts, so one that cannot be read, or
        // holds a NUL byte in its last line, stops the run with nothing converted and the usage
        // status.
        try {
            convert.inputs = ExpandInputs(inputArguments, filesFrom, in);
        } catch (const FileError& error) {
            return UsageError(err, error.Detail(), language);
        } catch (const PathListError& error) {
            return UsageError(err, error.what(), language);
        }
        convert.language = language;
        return RunConvert(convert, out, err);
    }
    // These arguments do not go through ExpandInputs: "-" has no special meaning for list and is
    // treated as a path.
    std::transform(listInputs.begin(), listInputs.end(), listInputs.begin(), NativePath);
    return RunList(
        listInputs,
        {.archiveCodePage = listCodePageName == "936" ? CodePage::Chinese936() : SystemCodePage(),
         .recursive = listRecursive,
         .inNameOrder = true},
        out, err, language);
}

} // namespace morvane::cli
