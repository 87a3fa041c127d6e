#pragma once

#include "cli/run.h"

#include <sstream>
#include <string>
#include <vector>

namespace morvane::cli {

// What one run of morvane-cli gave: its exit status and the text of its two streams.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Runs morvane-cli with `args`, `standardInput` as what it reads from standard input.
inline CliResult RunCli(const std::vector<std::string>& args,
                        const std::string& standardInput = {}) {
    std::istringstream in(standardInput);
    std::ostringstream out;
    std::ostringstream err;
    const int status = Run(args, in, out, err);
    return {status, out.str(), err.str()};
}

} // namespace morvane::cli
