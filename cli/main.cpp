#include "cli/printable_path.h"
#include "cli/run.h"
#include "platform/console_output.h"
#include "platform/files.h"
#include "platform/interruption.h"
#include "platform/terminal.h"
#include "platform/user_locale.h"
#include "presets/message_catalog.h"

#include <cerrno>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    const bool outputClosed = morvane::ReopenClosedStandardStreams();
    morvane::ConsoleStream out(morvane::ConsoleStream::Which::Output);
    morvane::ConsoleStream err(morvane::ConsoleStream::Which::Error);
    // Whatever went to standard output is flushed before anything goes to standard error, so
    // both sent into one pipe keep the order of events (the paths before their summary).
    err.tie(&out);
    int status = morvane::cli::kExitSomeFailed;
    try {
        // Ctrl-C or a termination request stops a run at the next safe point: the preset in
        // flight leaves nothing behind, and the summary so far is printed.
        morvane::CatchInterruptions();
        // Messages in the user's language, as programs that use gettext choose it.
        status = morvane::cli::Run(morvane::CommandLineArguments(argc, argv), std::cin, out, err,
                                   morvane::StandardErrorIsTerminal(),
                                   morvane::LanguageOfLocale(morvane::UserLocaleName()));
    } catch (const std::exception& error) {
        err << "morvane-cli: " << morvane::cli::PrintableMessage(error.what()) << '\n';
    }
    // Output that could not be written (a full disk, a closed stream) is a failure: whoever
    // reads it would take what is missing for all there is.
    errno = 0;
    out.flush();
    if (outputClosed || out.bad()) {
        const int reason = errno;
        err << "morvane-cli: standard output could not be written"
            << (outputClosed  ? " (it is closed)"
                : reason != 0 ? " (" + morvane::SystemErrorText(reason) + ")"
                              : std::string())
            << '\n';
        if (status == morvane::cli::kExitSuccess) {
            status = morvane::cli::kExitSomeFailed;
        }
    }
    return status;
}
