#pragma once

#include "cli/convert_command.h"
#include "cli/progress.h"

#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

namespace morvane::cli {

// What a convert run tells the user, and the counts behind it: a line for each preset (or a
// JSON object with --json), the progress line, the closing summary and the exit status.
class RunReport {
public:
    RunReport(const ConvertOptions& options, std::size_t presets, std::size_t unreadInputs,
              std::ostream& out, std::ostream& err)
        : options_(options), presets_(presets), unreadInputs_(unreadInputs), out_(out), err_(err),
          progress_(err, options.showProgress && !options.quiet, presets) {}

    // Counts what became of one preset.
    void Count(Outcome outcome);
    // Tells the user what became of a preset, as plain lines or as one JSON object.
    void Tell(const PresetInput& preset, const std::string& destination, Outcome outcome,
              const std::string& reason, const ConversionReport* report);
    void ShowProgress() { progress_.Show(Attempted()); }
    // Clears the progress line before another message.
    void ClearProgress() { progress_.Clear(); }
    // What became of the presets so far, in one line (none when quiet).
    void Summarize();
    // The closing summary; the exit status: success when something was converted (or kept)
    // and nothing failed.
    int Finish();

private:
    // `english` (a sentence of the message catalog, "{}" where each value goes) in the run's
    // language, shown as standard error shows messages.
    std::string Said(std::string_view english,
                     std::initializer_list<std::string_view> values = {}) const;
    std::size_t Attempted() const { return converted_ + kept_ + skipped_ + failed_; }
    void TellJson(const PresetInput& preset, const std::string& destination, Outcome outcome,
                  const std::string& reason, const ConversionReport* report);
    // What became of a preset's settings, in a few lines; the format's own fields once a run.
    void PrintReport(const ConversionReport& report);

    const ConvertOptions& options_;
    const std::size_t presets_;
    const std::size_t unreadInputs_;
    std::ostream& out_;
    std::ostream& err_;
    Progress progress_;
    std::size_t converted_ = 0;
    std::size_t kept_ = 0;
    std::size_t skipped_ = 0;
    std::size_t failed_ = 0;
    bool formatFieldsSaid_ = false;
};

} // namespace morvane::cli
