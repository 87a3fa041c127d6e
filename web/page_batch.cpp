// The page's engine: the one batch of every front end, run in the page's worker on the files
// the user chose, which the worker has put into the module's own file system. What becomes of
// each preset goes to the page as it happens, one JSON object at a time, in English and
// Chinese, so that the page can show either without asking again.
#include "engine/conversion.h"
#include "platform/files.h"
#include "presets/message_catalog.h"
#include "presets/preset_batch.h"
#include "presets/preset_direction.h"
#include "presets/preset_files.h"

#include <emscripten.h>
#include <exception>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Hands the page one event: its kind and its JSON text (both UTF-8).
EM_JS(void, TellPage, (const char* kind, const char* json),
      { Module.tell(UTF8ToString(kind), UTF8ToString(json)); });

namespace morvane::web {
namespace {

void Tell(const char* kind, const nlohmann::json& event) {
    // Bytes that are not UTF-8 (a name in another code page) become U+FFFD.
    TellPage(kind, event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
}

// A message in both languages.
nlohmann::json InBoth(const std::string& message) {
    return {{"en", message}, {"zh", Translated(message, Language::Chinese)}};
}

std::optional<Output> OutputNamed(const std::string& name) {
    static constexpr std::pair<const char*, Output> kOutputs[] = {
        {"old", Output::Old},
        {"new", Output::New},
        {"modern", Output::Modern},
        {"lrtemplate", Output::Lrtemplate}};
    for (const auto& [outputName, output] : kOutputs) {
        if (name == outputName) {
            return output;
        }
    }
    return std::nullopt;
}

// Tells the page what became of each preset.
class PageListener : public BatchListener {
public:
    void Warned(const PresetInput& preset, const std::string& warning) override {
        Tell("warned", {{"source", preset.shown}, {"warning", InBoth(warning)}});
    }

    void Heard(const PresetResult& result) override {
        static constexpr const char* kStatus[] = {"converted", "kept", "skipped", "failed"};
        nlohmann::json event = {
            {"source", result.preset.shown},
            {"output", result.destination},
            {"status", result.replaced ? "replaced" : kStatus[static_cast<int>(result.outcome)]},
            {"reason", result.reason.empty() ? nlohmann::json() : InBoth(result.reason)},
        };
        if (result.report != nullptr) {
            nlohmann::json leftBehind = nlohmann::json::array();
            for (const std::string& item : result.report->leftBehind) {
                leftBehind.push_back(InBoth(item));
            }
            event["leftBehind"] = std::move(leftBehind);
        }
        Tell("heard", event);
    }
};

void Convert(const nlohmann::json& request) {
    const std::vector<std::string> inputs = request.at("inputs").get<std::vector<std::string>>();
    const std::string destination = request.at("destination").get<std::string>();
    const std::optional<Output> asked = OutputNamed(request.value("flavour", std::string()));
    // "936": names and texts from Chinese Windows, as `morvane-cli --code-page 936` reads them.
    const CodePage codePage = request.value("codePage", std::string()) == "936"
                                  ? CodePage::Chinese936()
                                  : SystemCodePage();
    // The flavour chosen is for Lightroom presets: Camera Raw presets given alone go back.
    const DirectedPresets directed = GatherPresetsToConvert(
        inputs, {.archiveCodePage = codePage, .recursive = true, .inNameOrder = true},
        asked.value_or(Output::Modern), asked == Output::Lrtemplate);
    nlohmann::json failures = nlohmann::json::array();
    for (const std::string& failure : directed.gathered.failures) {
        failures.push_back(InBoth(failure));
    }
    Tell("gathered", {{"presets", directed.gathered.presets.size()},
                      {"failures", std::move(failures)},
                      {"turnedBack", directed.turnedBack}});
    if (directed.gathered.presets.empty()) {
        Tell("finished", {{"converted", 0}, {"kept", 0}, {"skipped", 0}, {"failed", 0}});
        return;
    }
    PageListener listener;
    const BatchCounts counts = RunBatch(directed.gathered.presets,
                                        {.output = directed.output,
                                         .codePage = codePage,
                                         .destinationFolder = destination,
                                         .wantReport = true},
                                        listener);
    Tell("finished", {{"converted", counts.converted},
                      {"kept", counts.kept},
                      {"skipped", counts.skipped},
                      {"failed", counts.failed}});
}

} // namespace
} // namespace morvane::web

// Converts the inputs the request (a JSON object) names into its destination folder, telling
// the page as it goes; a failure of the whole batch is told as "stopped" with its reason.
extern "C" EMSCRIPTEN_KEEPALIVE void morvane_convert(const char* request) {
    using morvane::web::InBoth;
    using morvane::web::Tell;
    try {
        morvane::web::Convert(nlohmann::json::parse(request));
    } catch (const morvane::FileError& error) {
        Tell("stopped", {{"reason", InBoth(error.Detail())}});
    } catch (const std::bad_alloc&) {
        Tell("stopped", {{"reason", InBoth("Out of memory")}});
    } catch (const std::exception& error) {
        Tell("stopped", {{"reason", InBoth(error.what())}});
    }
}
