#pragma once

#include "engine/conversion.h"
#include "ui/core/default_folders.h"

#include <memory>
#include <string>
#include <vector>

namespace morvane {

class BatchJob;
struct PresetInput;
class Dialogs;
class FormView;

// Everything the window decides, apart from any toolkit: what its commands do, in what order
// they check things, what they say, and the preset list they keep. A view (the Qt window, the
// Win32 window) shows the controls and calls the handlers, which are named after the control and
// event that run them, through Handle.
class Form1Logic {
public:
    using Handler = void (Form1Logic::*)();

    Form1Logic(FormView& view, Dialogs& dialogs, FolderDefaults defaults);
    Form1Logic(const Form1Logic&) = delete;
    Form1Logic& operator=(const Form1Logic&) = delete;
    // A batch still running stops after the preset in hand, which is written whole or not at
    // all; the window closing waits for it.
    ~Form1Logic();

    // Runs a handler; a failure ends it and is shown in the error box with its closing
    // period, so that no exception ever reaches the toolkit's event loop.
    void Handle(Handler handler);

    // Places the window: centred on the screen, touching its top edge.
    void FormCreate();
    // Fills both folder boxes with their defaults (the source box's change lists its presets).
    // Runs once, whatever the view asks later.
    void FormShow();
    void Edit1Change();
    // The folder buttons: the source folder and the destination folder.
    void BitBtn3Click();
    void BitBtn4Click();
    // Converts the selected preset for older Camera Raw.
    void ListBox1DblClick();
    // Convert the whole list: for older Camera Raw, and for Camera Raw 6.7 and later.
    void BitBtn1Click();
    void BitBtn5Click();
    // The preset list's context menu: for current Camera Raw, keeping every setting.
    void ModernSelectedClick();
    void ModernAllClick();

    // While a batch runs (the view calls it about ten times a second): shows how far it is,
    // and once it is over, its closing box.
    void BatchTick();
    // Files or folders dropped on the window, or given to the program when it starts: a
    // folder alone fills the upper box; otherwise every preset they hold (files, folders'
    // whole trees, archives) is converted for current Camera Raw, keeping every setting, into
    // the lower box's folder, as a batch that goes on past failures.
    void Drop(std::vector<std::string> paths);
    // The progress box's Cancel: the batch stops after the preset in hand.
    void CancelBatchClick();
    // The window closing (its close box, Alt+F4, the session ending): a batch still running
    // stops, and this waits for the preset in hand, written whole or not at all.
    void FormClose();
    bool BatchRunning() const { return batch_ != nullptr; }

    // Lists the presets of the source folder again.
    void RefreshPresetList();
    const std::vector<std::string>& PresetNames() const { return presetNames_; }

private:
    void ConvertSelected(Output output);
    // Begins a batch of the list's presets, run off the window's thread; one at a time.
    void ConvertAll(Output output);
    void Begin(Output output, std::vector<PresetInput> presets,
               const std::string& destinationFolder);
    void ConvertDropped();
    // Converts what was dropped during the batch just over.
    void StartQueuedDrops();
    // Whether the destination folder is there to write into: the program's own default is
    // made, the batches that keep every setting offer to make a missing one; else says it is
    // missing.
    bool DestinationReady(Output output, const std::string& destinationFolder);
    // The listed name at `index`; throws ListIndexError when the list has no such item.
    const std::string& PresetNameAt(int index) const;

    FormView& view_;
    Dialogs& dialogs_;
    FolderDefaults defaults_;
    // The names ListBox1 shows, as the bytes of the files' names.
    std::vector<std::string> presetNames_;
    bool shownBefore_ = false;
    std::unique_ptr<BatchJob> batch_;
    Output batchOutput_ = Output::Old;
    std::string batchDestination_;
    // What was dropped, until ConvertDropped takes it; what could not be read of it, for the
    // closing box.
    std::vector<std::string> dropped_;
    // What was dropped while a batch ran, converted once it is over.
    std::vector<std::string> queuedDrops_;
    std::size_t unreadDropped_ = 0;
    std::string unreadDroppedDetails_;
};

} // namespace morvane
