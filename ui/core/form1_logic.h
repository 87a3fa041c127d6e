#pragma once

#include "engine/conversion.h"
#include "ui/core/default_folders.h"

#include <string>
#include <vector>

namespace morvane {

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

    // Lists the presets of the source folder again.
    void RefreshPresetList();
    const std::vector<std::string>& PresetNames() const { return presetNames_; }

private:
    void ConvertSelected(Output output);
    void ConvertAll(Output output);
    // The listed name at `index`; throws ListIndexError when the list has no such item.
    const std::string& PresetNameAt(int index) const;

    FormView& view_;
    Dialogs& dialogs_;
    FolderDefaults defaults_;
    // The names ListBox1 shows, as the bytes of the files' names.
    std::vector<std::string> presetNames_;
    bool shownBefore_ = false;
};

} // namespace morvane
