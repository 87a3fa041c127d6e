#include "cli/run.h"
#include "platform/console_output.h"
#include "platform/interruption.h"
#include "platform/terminal.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    morvane::ConsoleStream out(morvane::ConsoleStream::Which::Output);
    morvane::ConsoleStream err(morvane::ConsoleStream::Which::Error);
    // Whatever went to standard output is flushed before anything goes to standard error, so
    // both sent into one pipe keep the order of events (the paths before their summary).
    err.tie(&out);
    try {
        // Ctrl-C or a termination request stops a run at the next safe point: the preset in
        // flight leaves nothing behind, and the summary so far is printed.
        morvane::CatchInterruptions();
        return morvane::cli::Run(morvane::CommandLineArguments(argc, argv), std::cin, out, err,
                                 morvane::StandardErrorIsTerminal());
    } catch (const std::exception& error) {
        err << "morvane-cli: " << error.what() << '\n';
        return morvane::cli::kExitSomeFailed;
    }
}
