#pragma once

#include "engine/conversion.h"
#include "platform/ordered_pipeline.h"
#include "presets/preset_packs.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace morvane {

// One preset of a window's batch: the preset (a file, or a member of an archive, with its
// group) and where its output goes.
struct BatchItem {
    PresetInput preset;
    std::string destination;
};

// What became of a batch.
struct BatchOutcome {
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
    // A line for each preset passed over or failed: a label and the reason.
    std::string details;
    bool cancelled = false;
};

// A window's batch, converted on a thread of its own while the window goes on answering. The
// window asks how far it is, may ask it to stop (it does so between presets: each preset is
// written whole under its name or not at all), and takes the outcome once it is over.
//
// The template outputs stop at the first preset that fails, whose failure the outcome raises;
// the modern output goes on past failures and names them, and passes over files that are not
// develop presets.
class BatchJob {
public:
    // Begins at once. `archiveCodePage` reads names in an archive not marked as UTF-8.
    BatchJob(Output output, std::vector<BatchItem> items, const ConversionOptions& options,
             CodePage archiveCodePage);

    std::size_t Total() const { return items_.size(); }
    // The presets done so far, and the name of the one in hand.
    std::size_t Done() const { return done_.load(); }
    const std::string& Current() const;

    void Cancel() { cancelled_.store(true); }
    bool Finished() const { return finished_.load(); }
    // The outcome, once finished; raises the failure that stopped a template batch.
    BatchOutcome TakeOutcome();

private:
    BatchOutcome Run();

    const Output output_;
    const std::vector<BatchItem> items_;
    const ConversionOptions options_;
    const CodePage archiveCodePage_;
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    // Last: its thread starts once everything it uses exists, and stops before it goes.
    OrderedPipeline<int, BatchOutcome> runner_;
};

} // namespace morvane
