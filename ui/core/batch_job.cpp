#include "ui/core/batch_job.h"

#include "platform/files.h"
#include "presets/preset_files.h"
#include "presets/preset_reader.h"
#include "ui/core/app_text.h"

#include <exception>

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

BatchJob::BatchJob(Output output, std::vector<BatchItem> items, const ConversionOptions& options,
                   CodePage archiveCodePage)
    : output_(output), items_(std::move(items)), options_(options),
      archiveCodePage_(archiveCodePage), runner_(1, 1, [this](int) { return Run(); }) {
    runner_.Push(0);
}

const std::string& BatchJob::Current() const {
    static const std::string kNone;
    const std::size_t done = done_.load();
    return done < items_.size() ? items_[done].preset.name : kNone;
}

BatchOutcome BatchJob::TakeOutcome() {
    return runner_.Take();
}

BatchOutcome BatchJob::Run() {
    const SetOnExit finished(finished_);
    BatchOutcome outcome;
    const auto note = [&outcome](std::string_view label, const char* what) {
        outcome.details += outcome.details.empty() ? "" : "\n";
        outcome.details += label;
        outcome.details += what;
    };
    PresetReader reader(archiveCodePage_);
    for (const BatchItem& item : items_) {
        if (cancelled_.load()) {
            outcome.cancelled = true;
            break;
        }
        ConversionOptions options = options_;
        options.group = item.preset.group;
        try {
            if (const std::string reason = ReasonToSkipByName(item.preset); !reason.empty()) {
                ++outcome.skipped;
                note(kSkippedLine, (item.preset.shown + ": " + reason).c_str());
            } else if (item.preset.archive.empty() && item.preset.relativeFolder.empty()) {
                ConvertPresetFile(output_, item.preset.file, item.destination, options);
                ++outcome.converted;
            } else {
                // In a folder of a tree, or a member of an archive, named by the archive and
                // its path: written into the folder of the same name under the destination.
                const PresetBytes bytes = reader.Read(item.preset);
                CreateFoldersFor(item.destination);
                WriteConvertedPreset(
                    ReadPresetForConversion(output_, bytes.View(), item.preset.shown, options),
                    item.destination);
                ++outcome.converted;
            }
        } catch (const NotADevelopPresetFile& notDevelop) {
            // Only the modern output reads the preset's kind; it passes over the others (print
            // and web templates share preset folders) and goes on.
            ++outcome.skipped;
            note(kSkippedLine, notDevelop.what());
        } catch (const std::exception& failure) {
            // The template batches stop at the first failure, as they always have; the modern
            // one goes on and names each failure at the end.
            if (output_ != Output::Modern) {
                throw;
            }
            ++outcome.failed;
            note(kFailedLine, failure.what());
        }
        done_.store(done_.load() + 1);
    }
    return outcome;
}

} // namespace morvane
