#include "ui/core/form1_logic.h"

#include "engine/text/path.h"
#include "presets/message_catalog.h"
#include "presets/preset_batch.h"
#include "presets/preset_files.h"
#include "presets/preset_group.h"
#include "presets/preset_packs.h"
#include "ui/core/app_text.h"
#include "ui/core/batch_job.h"
#include "ui/core/dialogs.h"
#include "ui/core/form_view.h"
#include "ui/core/list_index_error.h"
#include "ui/core/window_placement.h"

#include <exception>
#include <utility>

namespace morvane {

namespace {

// How many folders below an empty-listed folder are looked into for presets.
constexpr std::size_t kFoldersLookedIntoForHint = 64;

} // namespace

Form1Logic::Form1Logic(FormView& view, Dialogs& dialogs, FolderDefaults defaults)
    : view_(view), dialogs_(dialogs), defaults_(std::move(defaults)) {}

// A batch's own going away cancels it and waits for the preset in hand.
Form1Logic::~Form1Logic() = default;

void Form1Logic::Handle(Handler handler) {
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        dialogs_.ErrorBox(WithClosingPeriod(error.what()));
    } catch (...) {
        dialogs_.ErrorBox("Unknown error.");
    }
}

void Form1Logic::FormCreate() {
    view_.MoveWindow(CentredLeft(view_.ScreenWidth(), view_.WindowWidth()), 0);
}

void Form1Logic::FormShow() {
    if (shownBefore_) {
        return;
    }
    shownBefore_ = true;
    view_.SetSourceFolderText(defaults_.source);
    view_.SetDestinationFolderText(defaults_.destination);
}

void Form1Logic::Edit1Change() {
    RefreshPresetList();
}

void Form1Logic::RefreshPresetList() {
    const std::string folder = FolderOfBox(view_.SourceFolderText());
    presetNames_ = ListPresetNames(folder);
    view_.ShowPresetNames(presetNames_);
    // A pack folder, its presets all in subfolders, would leave an empty list and no word.
    // The list is refreshed at each keystroke in the box, so only a few folders are looked
    // into: a drive's root typed on the way to a folder costs no walk of the drive.
    std::string hint;
    if (presetNames_.empty()) {
        if (const PresetsBelow below = PresetsInSubfoldersWithin(folder, kFoldersLookedIntoForHint);
            below.count > 0) {
            hint = PresetsInSubfoldersHint(below.count, below.complete);
        }
    }
    view_.ShowListHint(hint);
}

void Form1Logic::BitBtn3Click() {
    view_.SetSourceFolderText(dialogs_.ChooseFolder(std::string(kChooseSourcePrompt),
                                                    FolderOfBox(view_.SourceFolderText())));
}

void Form1Logic::BitBtn4Click() {
    view_.SetDestinationFolderText(dialogs_.ChooseFolder(
        std::string(kChooseDestinationPrompt), FolderOfBox(view_.DestinationFolderText())));
}

void Form1Logic::ListBox1DblClick() {
    ConvertSelected(Output::Old);
}

void Form1Logic::ModernSelectedClick() {
    ConvertSelected(Output::Modern);
}

void Form1Logic::BitBtn1Click() {
    ConvertAll(Output::Old);
}

void Form1Logic::BitBtn5Click() {
    ConvertAll(Output::New);
}

void Form1Logic::ModernAllClick() {
    ConvertAll(Output::Modern);
}

namespace {

// The listed preset `name` of the source folder, as the batch takes it: the group the modern
// output lists it under is the folder's, as on the command line.
PresetInput ListedPreset(const std::string& sourceFolder, const std::string& name,
                         const std::string& group) {
    PresetInput preset;
    preset.shown = JoinPath(sourceFolder, name);
    preset.file = preset.shown;
    preset.group = group;
    preset.name = name;
    return preset;
}

// How the window's batches convert: the template commands convert every listed file line by
// line and stop at the first failure, as they always have; the modern ones pass over what is
// no develop preset and go on past failures.
BatchPolicy WindowPolicy(Output output, const std::string& destinationFolder) {
    const bool template_ = output != Output::Modern;
    return {.output = output,
            .codePage = SystemCodePage(),
            .destinationFolder = destinationFolder,
            .stopAtFirstFailure = template_,
            .convertEveryFile = template_};
}

// Hears the one preset of a single conversion.
class SingleResult : public BatchListener {
public:
    void Heard(const PresetResult& result) override {
        outcome = result.outcome;
        reason = result.preset.shown + ": " + result.reason;
        failure = result.failure;
    }
    Outcome outcome = Outcome::Failed;
    std::string reason;
    std::exception_ptr failure;
};

} // namespace

bool Form1Logic::DestinationReady(Output output, const std::string& destinationFolder) {
    // The program's own default is made when a batch needs it.
    if (defaults_.destinationMadeWhenNeeded && destinationFolder == defaults_.destination &&
        NothingAt(destinationFolder)) {
        CreateFolders(destinationFolder);
    }
    if (FolderExists(destinationFolder)) {
        return true;
    }
    // The commands that keep every setting offer to make it; the template commands say it
    // is missing, as they always have.
    if (output == Output::Modern && !destinationFolder.empty() && NothingAt(destinationFolder) &&
        dialogs_.QuestionBox(CreateDestinationQuestion(destinationFolder))) {
        CreateFolders(destinationFolder);
        return true;
    }
    if (output != Output::Modern || !NothingAt(destinationFolder) || destinationFolder.empty()) {
        dialogs_.InfoBox(std::string(kNoDestinationFolder));
    }
    return false;
}

void Form1Logic::ConvertSelected(Output output) {
    // Both paths are built before anything is tested.
    const std::string sourceFolder = FolderOfBox(view_.SourceFolderText());
    const std::string destinationFolder = FolderOfBox(view_.DestinationFolderText());
    const std::string name = PresetNameAt(view_.SelectedRow());
    const std::vector<PresetInput> preset = {
        ListedPreset(sourceFolder, name, GroupOfFolder(sourceFolder))};
    if (!DestinationReady(output, destinationFolder)) {
        return;
    }
    // One preset, converted at once through the one batch.
    SingleResult result;
    RunBatch(preset, WindowPolicy(output, destinationFolder), result);
    if (result.failure) {
        std::rethrow_exception(result.failure);
    }
    if (result.outcome != Outcome::Converted) {
        // Passed over, and said so.
        dialogs_.InfoBox(std::string(kNotADevelopPreset) + "：" +
                         Translated(result.reason, Language::Chinese));
        return;
    }
    dialogs_.InfoBox(std::string(kConvertedOne));
}

void Form1Logic::ConvertAll(Output output) {
    if (batch_) {
        return;
    }
    if (presetNames_.empty()) {
        dialogs_.InfoBox(std::string(kNoSourcePresets));
        return;
    }
    const std::string sourceFolder = FolderOfBox(view_.SourceFolderText());
    const std::string destinationFolder = FolderOfBox(view_.DestinationFolderText());
    if (!DestinationReady(output, destinationFolder)) {
        return;
    }
    const std::string group = GroupOfFolder(sourceFolder);
    std::vector<PresetInput> presets;
    presets.reserve(presetNames_.size());
    for (const auto& name : presetNames_) {
        presets.push_back(ListedPreset(sourceFolder, name, group));
    }
    Begin(output, std::move(presets), destinationFolder);
}

void Form1Logic::Drop(std::vector<std::string> paths) {
    dropped_ = std::move(paths);
    Handle(&Form1Logic::ConvertDropped);
}

void Form1Logic::ConvertDropped() {
    std::vector<std::string> paths = std::exchange(dropped_, {});
    if (paths.empty()) {
        return;
    }
    // Dropped while a batch runs: converted once it is over, nothing lost.
    if (batch_) {
        queuedDrops_.insert(queuedDrops_.end(), std::make_move_iterator(paths.begin()),
                            std::make_move_iterator(paths.end()));
        return;
    }
    // A folder alone fills the upper box, unless its presets are all in its subfolders (a
    // pack): then its tree is converted, as with anything dropped beside it.
    if (paths.size() == 1 && FolderExists(paths.front()) &&
        !(ListPresetNames(paths.front()).empty() &&
          PresetsInSubfolders(paths.front(), SystemCodePage()) > 0)) {
        view_.SetSourceFolderText(paths.front());
        return;
    }
    const std::string destinationFolder = FolderOfBox(view_.DestinationFolderText());
    if (!DestinationReady(Output::Modern, destinationFolder)) {
        return;
    }
    GatheredPresets gathered = GatherPresets(
        paths, {.archiveCodePage = SystemCodePage(), .recursive = true, .inNameOrder = true});
    if (gathered.presets.empty() && gathered.failures.empty()) {
        dialogs_.InfoBox(std::string(kNoSourcePresets));
        return;
    }
    unreadDropped_ = gathered.failures.size();
    unreadDroppedDetails_.clear();
    for (const std::string& failure : gathered.failures) {
        unreadDroppedDetails_ += unreadDroppedDetails_.empty() ? "" : "\n";
        unreadDroppedDetails_ += kFailedLine;
        unreadDroppedDetails_ += failure;
    }
    Begin(Output::Modern, std::move(gathered.presets), destinationFolder);
}

void Form1Logic::Begin(Output output, std::vector<PresetInput> presets,
                       const std::string& destinationFolder) {
    batchOutput_ = output;
    batchDestination_ = destinationFolder;
    batch_ =
        std::make_unique<BatchJob>(std::move(presets), WindowPolicy(output, destinationFolder));
    view_.BeginBatch(batch_->Total());
}

void Form1Logic::BatchTick() {
    if (!batch_) {
        return;
    }
    view_.ShowBatchProgress(batch_->Done(), batch_->Total(), batch_->Current());
    if (!batch_->Finished()) {
        return;
    }
    view_.EndBatch();
    // The job goes, whatever its outcome says: a failure that stopped it is shown by Handle.
    const std::unique_ptr<BatchJob> batch = std::move(batch_);
    BatchOutcome outcome = batch->TakeOutcome();
    // What could not be read of what was dropped counts among the failures.
    outcome.failed += std::exchange(unreadDropped_, 0);
    if (!unreadDroppedDetails_.empty()) {
        outcome.details = std::exchange(unreadDroppedDetails_, {}) +
                          (outcome.details.empty() ? "" : "\n") + outcome.details;
    }
    if (batchOutput_ != Output::Modern) {
        dialogs_.InfoBox(outcome.cancelled ? CancelledAfter(outcome.converted, batch->Total())
                                           : std::string(kConvertedAll));
        StartQueuedDrops();
        return;
    }
    // A cancelled batch says so, and never that it finished.
    const std::string summary =
        outcome.cancelled
            ? CancelledAfter(outcome.converted, batch->Total()) + "\n" +
                  CountsOfBatch(outcome.converted, outcome.skipped, outcome.failed)
            : ConvertedAllWithFailures(outcome.converted, outcome.skipped, outcome.failed);
    if (dialogs_.ReportBox(summary, outcome.details) && !dialogs_.OpenFolder(batchDestination_)) {
        dialogs_.ErrorBox(std::string(kNoProgramOpensFolders) + batchDestination_);
    }
    StartQueuedDrops();
}

void Form1Logic::StartQueuedDrops() {
    if (!queuedDrops_.empty() && !batch_) {
        Drop(std::exchange(queuedDrops_, {}));
    }
}

void Form1Logic::CancelBatchClick() {
    if (batch_) {
        batch_->Cancel();
    }
}

void Form1Logic::FormClose() {
    if (!batch_) {
        return;
    }
    batch_->Cancel();
    // Its going away waits for the preset in hand.
    batch_.reset();
    view_.EndBatch();
}

const std::string& Form1Logic::PresetNameAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= presetNames_.size()) {
        throw ListIndexError(index);
    }
    return presetNames_[static_cast<std::size_t>(index)];
}

} // namespace morvane
