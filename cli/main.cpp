#include "cli/run.h"
#include "platform/terminal.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return morvane::cli::Run(args, std::cout, std::cerr, morvane::StandardErrorIsTerminal());
    } catch (const std::exception& error) {
        std::cerr << "morvane-cli: " << error.what() << '\n';
        return morvane::cli::kExitSomeFailed;
    }
}
