#include "ui/core/form1_logic.h"

#include "engine/text/path.h"
#include "presets/preset_files.h"
#include "presets/preset_group.h"
#include "presets/preset_packs.h"
#include "ui/core/app_text.h"
#include "ui/core/dialogs.h"
#include "ui/core/form_view.h"
#include "ui/core/list_index_error.h"
#include "ui/core/window_placement.h"

#include <exception>
#include <utility>

namespace morvane {
namespace {

// The busy cursor for as long as it lives.
class BusyCursor {
public:
    explicit BusyCursor(FormView& view) : view_(view) { view_.ShowBusy(true); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { view_.ShowBusy(false); }

private:
    FormView& view_;
};

} // namespace

Form1Logic::Form1Logic(FormView& view, Dialogs& dialogs, FolderDefaults defaults)
    : view_(view), dialogs_(dialogs), defaults_(std::move(defaults)) {}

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
    presetNames_ = ListPresetNames(view_.SourceFolderText());
    view_.ShowPresetNames(presetNames_);
}

void Form1Logic::BitBtn3Click() {
    view_.SetSourceFolderText(
        dialogs_.ChooseFolder(std::string(kChooseSourcePrompt), view_.SourceFolderText()));
}

void Form1Logic::BitBtn4Click() {
    view_.SetDestinationFolderText(dialogs_.ChooseFolder(std::string(kChooseDestinationPrompt),
                                                         view_.DestinationFolderText()));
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

void Form1Logic::ConvertSelected(Output output) {
    // Both paths are built before anything is tested.
    const std::string sourceFolder = view_.SourceFolderText();
    const std::string destinationFolder = view_.DestinationFolderText();
    const std::string name = PresetNameAt(view_.SelectedRow());
    const std::string sourcePath = JoinPath(sourceFolder, name);
    const std::string destinationPath = DestinationFor(destinationFolder, name);
    if (!FolderExists(destinationFolder)) {
        dialogs_.InfoBox(std::string(kNoDestinationFolder));
        return;
    }
    // The group the modern output lists the preset under: the folder's, as on the command line.
    const std::string group = GroupOfFolder(sourceFolder);
    try {
        ConvertPresetFile(output, sourcePath, destinationPath,
                          {.codePage = SystemCodePage(), .group = group});
    } catch (const NotADevelopPresetFile& notDevelop) {
        // Only the modern command reads the preset's kind: passed over, and said so.
        dialogs_.InfoBox(std::string(kNotADevelopPreset) + "：" + notDevelop.what());
        return;
    }
    dialogs_.InfoBox(std::string(kConvertedOne));
}

void Form1Logic::ConvertAll(Output output) {
    if (presetNames_.empty()) {
        dialogs_.InfoBox(std::string(kNoSourcePresets));
        return;
    }
    const std::string sourceFolder = view_.SourceFolderText();
    const std::string destinationFolder = view_.DestinationFolderText();
    if (!FolderExists(destinationFolder)) {
        dialogs_.InfoBox(std::string(kNoDestinationFolder));
        return;
    }
    const std::string group = GroupOfFolder(sourceFolder);
    std::size_t converted = 0;
    std::size_t skipped = 0;
    std::size_t failed = 0;
    // A line for each preset the modern batch passes over or cannot convert.
    std::string details;
    const auto note = [&details](std::string_view label, const char* what) {
        details += details.empty() ? "" : "\n";
        details += label;
        details += what;
    };
    {
        const BusyCursor busy(view_);
        for (const auto& name : presetNames_) {
            try {
                ConvertPresetFile(output, JoinPath(sourceFolder, name),
                                  DestinationFor(destinationFolder, name),
                                  {.codePage = SystemCodePage(), .group = group});
                ++converted;
            } catch (const NotADevelopPresetFile& notDevelop) {
                // Only the modern command reads the preset's kind; it passes over the others
                // (print and web templates share preset folders) and goes on.
                ++skipped;
                note(kSkippedLine, notDevelop.what());
            } catch (const std::exception& failure) {
                // The template batches stop at the first failure, as they always have; the
                // modern one goes on and names each failure at the end.
                if (output != Output::Modern) {
                    throw;
                }
                ++failed;
                note(kFailedLine, failure.what());
            }
        }
    }
    if (output != Output::Modern) {
        dialogs_.InfoBox(std::string(kConvertedAll));
        return;
    }
    if (dialogs_.ReportBox(ConvertedAllWithFailures(converted, skipped, failed), details)) {
        dialogs_.OpenFolder(destinationFolder);
    }
}

const std::string& Form1Logic::PresetNameAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= presetNames_.size()) {
        throw ListIndexError(index);
    }
    return presetNames_[static_cast<std::size_t>(index)];
}

} // namespace morvane
