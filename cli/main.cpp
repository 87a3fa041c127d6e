#include "cli/run.h"
#include "platform/interruption.h"
#include "platform/terminal.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        // Ctrl-C or a termination request stops a run at the next safe point: the preset in
        // flight leaves nothing behind, and the summary so far is printed.
        morvane::CatchInterruptions();
        const std::vector<std::string> args(argv + 1, argv + argc);
        return morvane::cli::Run(args, std::cout, std::cerr, morvane::StandardErrorIsTerminal());
    } catch (const std::exception& error) {
        std::cerr << "morvane-cli: " << error.what() << '\n';
        return morvane::cli::kExitSomeFailed;
    }
}
