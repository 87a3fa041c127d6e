/*
 * Turns the outcome of each preset in a convert run into output, and the totals into a summary and
 * an exit status. Count only raises a counter and Tell only prints, so a preset needs both calls
 * to appear in the output and in the totals. Tell picks JSON, dry-run or plain wording, and
 * PrintReport adds the lists of settings. Finish prints the summary through Summarize, then
 * derives the exit status from the same counters.
 */
#include "cli/run_report.h"

#include "cli/printable_path.h"
#include "cli/run.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <utility>

namespace morvane::cli {
namespace {

// A report's item "Name (reason)" with its reason in `language`; the name as it is.
std::string ItemIn(Language language, const std::string& item) {
    // The split is at the first " (" and needs a closing ")" at the end, so size - open - 3 cannot
    // wrap below zero. "Tint (not used)" has open 4 and size 15: the reason is the 8 characters
    // from index 6.
    const std::size_t open = item.find(" (");
    if (language == Language::English || open == std::string::npos || !item.ends_with(')')) {
        return item;
    }
    return item.substr(0, open) + "（" +
           Translated(std::string_view(item).substr(open + 2, item.size() - open - 3), language) +
           "）";
}

void PrintList(std::ostream& out, const std::string& label, const std::vector<std::string>& items,
               Language language) {
    // An empty list still prints its label and "(0)", with no colon after it.
    out << "  " << label << " (" << items.size() << ")";
    for (std::size_t i = 0; i < items.size(); ++i) {
        // A setting's name is the preset's own text: it may hold line breaks or a terminal's
        // commands, shown escaped as every other name is.
        out << (i == 0 ? ": " : ", ") << PrintableMessage(ItemIn(language, items[i]));
    }
    out << '\n';
}

// The fields of Camera Raw's preset format that every modern output gets, whatever the preset
// holds: said once a run, not for every preset.
constexpr std::string_view kFormatFields[] = {"PresetType",
                                              "Cluster",
                                              "UUID",
                                              "SupportsAmount",
                                              "SupportsColor",
                                              "SupportsMonochrome",
                                              "SupportsHighDynamicRange",
                                              "SupportsNormalDynamicRange",
                                              "SupportsSceneReferred",
                                              "SupportsOutputReferred",
                                              "CameraModelRestriction",
                                              "Copyright",
                                              "ContactInfo",
                                              "Version"};

// The match is exact and case-sensitive; PrintReport lists a default that is not matched here by
// name.
bool IsFormatField(std::string_view item) {
    return std::find(std::begin(kFormatFields), std::end(kFormatFields), item) !=
           std::end(kFormatFields);
}

// A report's item "Name (reason)" as an object of its name and its reason.
nlohmann::json NameAndReason(const std::string& item) {
    // Splits as ItemIn does, but the reason stays untranslated for scripts.
    const std::size_t open = item.find(" (");
    if (open == std::string::npos || !item.ends_with(')')) {
        return {{"name", item}, {"reason", nullptr}};
    }
    return {{"name", item.substr(0, open)},
            {"reason", item.substr(open + 2, item.size() - open - 3)}};
}

} // namespace

// Escaping comes last, so it covers the inserted values as well as the sentence itself.
std::string RunReport::Said(std::string_view english,
                            std::initializer_list<std::string_view> values) const {
    return PrintableMessage(Formatted(english, values, options_.language));
}

// Attempted sums these four counters, so each preset may be counted once only; a second count
// would hide one that was not attempted.
void RunReport::Count(Outcome outcome) {
    switch (outcome) {
    case Outcome::Converted:
        ++converted_;
        break;
    case Outcome::Kept:
        ++kept_;
        break;
    case Outcome::Skipped:
        ++skipped_;
        break;
    case Outcome::Failed:
        ++failed_;
        break;
    }
}

void RunReport::Tell(const PresetInput& preset, const std::string& destination, Outcome outcome,
                     const std::string& reason, const ConversionReport* report) {
    // The progress line goes first, or the text below would be drawn onto it.
    progress_.Clear();
    // JSON is decided before quiet, so --json still gives a line for every preset told when quiet
    // is set.
    if (options_.json) {
        TellJson(preset, destination, outcome, reason, report);
        return;
    }
    if (options_.quiet && outcome != Outcome::Failed) {
        return;
    }
    switch (outcome) {
    case Outcome::Converted:
        if (options_.dryRun) {
            // For a converted preset, an empty reason means a new file; any other reason is taken
            // as replacing an existing one.
            out_ << Said(reason.empty() ? "would write {}" : "would replace {}",
                         {PrintablePath(destination)})
                 << '\n';
            if (options_.report && report != nullptr) {
                PrintReport(*report);
            }
            return;
        }
        // A real run prints the bare path with no wording around it, so the output can be read as
        // a list of written files.
        out_ << PrintablePath(destination) << '\n';
        if (options_.report && report != nullptr) {
            PrintReport(*report);
        }
        return;
    // In a dry run the forecast is the result and goes to out_; in a real run this is a side
    // message for err_, which keeps out_ to written paths and their reports. Skipped and failed
    // presets follow the same rule.
    case Outcome::Kept:
        (options_.dryRun ? out_ : err_)
            << (options_.dryRun ? "" : "morvane-cli: ")
            << Said(options_.dryRun ? "would keep {} ({})" : "kept {} ({})",
                    {PrintablePath(destination), reason})
            << '\n';
        return;
    case Outcome::Skipped:
        (options_.dryRun ? out_ : err_)
            << (options_.dryRun ? "" : "morvane-cli: ")
            << Said(options_.dryRun ? "would skip {} ({})" : "skipped {} ({})",
                    {PrintablePath(preset.shown), reason})
            << '\n';
        return;
    case Outcome::Failed:
        (options_.dryRun ? out_ : err_)
            << (options_.dryRun
                    ? Said("would refuse: {}", {reason})
                    : "morvane-cli: " + PrintableMessage(Translated(reason, options_.language)))
            << '\n';
        return;
    }
}

void RunReport::TellJson(const PresetInput& preset, const std::string& destination, Outcome outcome,
                         const std::string& reason, const ConversionReport* report) {
    // Indexed by the numeric value of Outcome, so the order here must follow its enumerators.
    static constexpr const char* kStatus[] = {"converted", "kept", "skipped", "failed"};
    // The reason "replaced" is moved into the status and leaves the reason null: a converted
    // preset with that reason gets status "replaced", not "converted". An empty destination also
    // becomes null.
    nlohmann::json line = {
        {"source", preset.shown},
        {"output", destination.empty() ? nlohmann::json() : nlohmann::json(destination)},
        {"status", reason == "replaced" ? "replaced" : kStatus[static_cast<int>(outcome)]},
        {"reason",
         reason.empty() || reason == "replaced" ? nlohmann::json() : nlohmann::json(reason)},
    };
    if (options_.dryRun) {
        line["dryRun"] = true;
    }
    // Without a report these three keys are absent, not empty. With one, "defaults" keeps the
    // format fields that PrintReport filters out.
    if (report != nullptr) {
        line["carried"] = report->carried;
        line["defaults"] = report->defaults;
        nlohmann::json leftBehind = nlohmann::json::array();
        for (const std::string& item : report->leftBehind) {
            leftBehind.push_back(NameAndReason(item));
        }
        line["leftBehind"] = std::move(leftBehind);
    }
    // Bytes that are not UTF-8 (a name in another code page) become U+FFFD: the line
    // stays valid JSON.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

void RunReport::PrintReport(const ConversionReport& report) {
    std::vector<std::string> added;
    bool formatFields = false;
    // Defaults of "UUID", "Version" and one other setting leave only that setting in added, and
    // raise formatFields for the general note.
    for (const std::string& item : report.defaults) {
        if (IsFormatField(item)) {
            formatFields = true;
        } else {
            added.push_back(item);
        }
    }
    // The flag lasts for the whole run, so the note comes before the lists of the first preset
    // that needs it and is not repeated.
    if (formatFields && !formatFieldsSaid_) {
        formatFieldsSaid_ = true;
        out_ << "  "
             << Said("(every preset also gets the fields of Camera Raw's preset format it does "
                     "not set itself: PresetType, Cluster, UUID, the Supports... fields, "
                     "CameraModelRestriction, Copyright, ContactInfo, Version)")
             << '\n';
    }
    PrintList(out_, Said("carried over"), report.carried, options_.language);
    PrintList(out_, Said("added as Lightroom adds them"), added, options_.language);
    PrintList(out_, Said("left behind"), report.leftBehind, options_.language);
}

void RunReport::Summarize() {
    progress_.Clear();
    if (options_.quiet) {
        return;
    }
    // One sentence in parts, each turned into the run's language.
    const char* const converted =
        options_.dryRun
            ? (presets_ == 1 ? "Would convert {} of {} preset" : "Would convert {} of {} presets")
            : (presets_ == 1 ? "Converted {} of {} preset" : "Converted {} of {} presets");
    // With 5 presets, 3 converted and 1 failed, the parts join to "Converted 3 of 5 presets, 1
    // failed, 1 not attempted". Counts of zero add no part.
    std::string summary = Said(converted, {std::to_string(converted_), std::to_string(presets_)});
    for (const auto& [count, part] :
         {std::pair{kept_, ", {} kept as they were"}, std::pair{skipped_, ", {} skipped"},
          std::pair{failed_, ", {} failed"}}) {
        if (count > 0) {
            summary += Said(part, {std::to_string(count)});
        }
    }
    // Comparing before subtracting keeps the unsigned difference from wrapping. The part appears
    // when the summary is made before every preset was counted.
    if (presets_ > Attempted()) {
        summary += Said(", {} not attempted", {std::to_string(presets_ - Attempted())});
    }
    if (unreadInputs_ > 0) {
        summary += Said(unreadInputs_ == 1 ? "; {} input could not be read"
                                           : "; {} inputs could not be read",
                        {std::to_string(unreadInputs_)});
    }
    err_ << summary << FullStop(options_.language) << '\n';
}

// Prints the summary itself, so calling Summarize just before would print it twice.
int RunReport::Finish() {
    Summarize();
    // One failure or unread input decides the status, however many presets were converted.
    if (failed_ > 0 || unreadInputs_ > 0) {
        return kExitSomeFailed;
    }
    // Kept presets count as success, so a run that only keeps files returns kExitSuccess, while
    // one that only skips returns kExitSomeFailed. This message appears even when quiet, as it
    // explains that status.
    if (converted_ + kept_ == 0) {
        const bool one = skipped_ == 1;
        err_ << "morvane-cli: "
             << Said(options_.dryRun
                         ? (one ? "nothing would be converted: the one preset found was skipped"
                                : "nothing would be converted: every preset found was skipped")
                         : (one ? "nothing was converted: the one preset found was skipped"
                                : "nothing was converted: every preset found was skipped"))
             << '\n';
        return kExitSomeFailed;
    }
    return kExitSuccess;
}

} // namespace morvane::cli
