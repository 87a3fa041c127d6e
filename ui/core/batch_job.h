#pragma once

#include "platform/ordered_pipeline.h"
#include "presets/preset_batch.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace morvane {

// What became of a window's batch.
struct BatchOutcome {
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
    // A line for each preset passed over or failed: a label and the reason.
    std::string details;
    bool cancelled = false;
};

// A window's batch: the one batch of every front end (RunBatch), run on a thread of its own
// while the window goes on answering. The window asks how far it is, may ask it to stop (it
// does so between presets: each preset is written whole under its name or not at all), and
// takes the outcome once it is over. Going away stops it after the preset in hand.
class BatchJob {
public:
    // Begins at once.
    BatchJob(std::vector<PresetInput> presets, BatchPolicy policy);
    BatchJob(const BatchJob&) = delete;
    BatchJob& operator=(const BatchJob&) = delete;
    ~BatchJob();

    std::size_t Total() const { return presets_.size(); }
    // The presets done so far, and the name of the one in hand.
    std::size_t Done() const { return done_.load(); }
    const std::string& Current() const;

    void Cancel() { cancelled_.store(true); }
    bool Finished() const { return finished_.load(); }
    // The outcome, once finished; raises the failure that stopped a batch that stops at the
    // first failure, or that kept it from starting.
    BatchOutcome TakeOutcome();

private:
    class Listener;
    BatchOutcome Run();

    const std::vector<PresetInput> presets_;
    const BatchPolicy policy_;
    std::atomic<std::size_t> done_{0};
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> finished_{false};
    // Last: its thread starts once everything it uses exists, and stops before it goes.
    OrderedPipeline<int, BatchOutcome> runner_;
};

} // namespace morvane
