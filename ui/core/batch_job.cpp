/*
 * Runs one batch of preset conversions as a single task of runner_, while atomics carry its
 * progress, its end and the wish to stop. The constructor queues the task, Run passes the presets
 * to RunBatch with a Listener that gathers the results, and TakeOutcome fetches what Run returned.
 */
#include "ui/core/batch_job.h"

#include "presets/message_catalog.h"
#include "ui/core/app_text.h"

namespace morvane {
namespace {

// Sets a flag when it goes out of scope, however the scope is left.
class SetOnExit {
public:
    explicit SetOnExit(std::atomic<bool>& flag) : flag_(flag) {}
    SetOnExit(const SetOnExit&) = delete;
    SetOnExit& operator=(const SetOnExit&) = delete;
    ~SetOnExit() { flag_.store(true); }

private:
    std::atomic<bool>& flag_;
};

} // namespace

// Counts what became of each preset, keeps a line for each passed over or failed, and the
// failure that ends a batch stopping at the first.
class BatchJob::Listener : public BatchListener {
public:
    Listener(const BatchPolicy& policy, const std::atomic<bool>& cancelled,
             std::atomic<std::size_t>& done)
        : policy_(policy), cancelled_(cancelled), done_(done) {}

    bool StopWanted() override { return cancelled_.load(); }

    void Heard(const PresetResult& result) override {
        switch (result.outcome) {
        case Outcome::Converted:
            ++outcome.converted;
            break;
        case Outcome::Kept:
        case Outcome::Skipped:
            ++outcome.skipped;
            Note(kSkippedLine,
                 result.preset.shown + "：" + Translated(result.reason, Language::Chinese));
            break;
        case Outcome::Failed:
            ++outcome.failed;
            Note(kFailedLine, Translated(result.reason, Language::Chinese));
            // Otherwise the failure survives only as a line in the details and Run returns
            // normally; here Run rethrows it and the counts gathered so far are dropped.
            if (policy_.stopAtFirstFailure) {
                failure = result.failure;
            }
            break;
        }
        // Every outcome counts, so done_ is also the index of the next preset, which Current()
        // relies on. A separate load and store is no atomic increment: only one thread at a time
        // may call Heard.
        done_.store(done_.load() + 1);
    }

    BatchOutcome outcome;
    std::exception_ptr failure;

private:
    void Note(std::string_view label, const std::string& what) {
        outcome.details += outcome.details.empty() ? "" : "\n";
        outcome.details += label;
        outcome.details += what;
    }

    const BatchPolicy& policy_;
    const std::atomic<bool>& cancelled_;
    std::atomic<std::size_t>& done_;
};

BatchJob::BatchJob(std::vector<PresetInput> presets, BatchPolicy policy)
    : presets_(std::move(presets)), policy_(std::move(policy)),
      runner_(1, 1, [this](int) { return Run(); }) {
    // The lambda ignores the 0; pushing it just starts the one run, here in the body because Run
    // uses members that must be initialised first.
    runner_.Push(0);
}

BatchJob::~BatchJob() {
    Cancel();
}

const std::string& BatchJob::Current() const {
    static const std::string kNone;
    // Read once, so the range check and the index agree even if the batch moves on in between. The
    // static empty string keeps the returned reference valid after the call.
    const std::size_t done = done_.load();
    return done < presets_.size() ? presets_[done].name : kNone;
}

BatchOutcome BatchJob::TakeOutcome() {
    return runner_.Take();
}

BatchOutcome BatchJob::Run() {
    // Declared first and so destroyed last: finished_ turns true after the outcome is built, also
    // when an exception leaves Run, but slightly before runner_ has the result.
    const SetOnExit finished(finished_);
    Listener listener(policy_, cancelled_, done_);
    const BatchCounts counts = RunBatch(presets_, policy_, listener);
    if (listener.failure) {
        std::rethrow_exception(listener.failure);
    }
    listener.outcome.cancelled = counts.stopped;
    return listener.outcome;
}

} // namespace morvane
