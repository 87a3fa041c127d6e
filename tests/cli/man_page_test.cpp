// The manual page lists exactly the options and commands that --help shows.
#include "cli/cli_runner.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace morvane::cli {
namespace {

std::set<std::string> OptionsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> options;
    for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end;
         ++match) {
        options.insert((*match)[1].str());
    }
    return options;
}

TEST(ManPage, NamesEveryOptionAndCommandOfTheHelpAndNoOther) {
    std::string help;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"convert", "--help"}, {"list", "--help"}}) {
        const CliResult result = RunCli(args);
        ASSERT_EQ(result.status, kExitSuccess);
        help += result.out;
    }
    // In the help, options stand at the start of their line, alone or after a short form.
    std::set<std::string> helpOptions =
        OptionsIn(help, std::regex(R"((?:^|\n) +(?:-[a-zA-Z],)?(--?[a-z][a-z-]*))"));
    helpOptions.merge(OptionsIn(help, std::regex(R"((?:^|\n) +(-[a-zA-Z]),--)")));
    std::string manPage = morvane::test::ReadFile(MORVANE_MAN_PAGE);
    // The page writes each "-" of an option as "\-".
    manPage = std::regex_replace(manPage, std::regex(R"(\\-)"), "-");
    const std::set<std::string> manOptions =
        OptionsIn(manPage, std::regex(R"(\\fB(--?[a-zA-Z][a-z-]*)\\fR)"));
    EXPECT_EQ(manOptions, helpOptions);
    for (const char* command : {"convert", "list"}) {
        EXPECT_NE(help.find(command), std::string::npos);
        EXPECT_NE(manPage.find(std::string("\\fB") + command + "\\fR"), std::string::npos)
            << command;
    }
}

} // namespace
} // namespace morvane::cli
