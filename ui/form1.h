#pragma once

#include "engine/conversion.h"
#include "platform/input_method.h"
#include "ui/default_folders.h"

#include <QWidget>
#include <memory>
#include <string>

namespace Ui {
class TForm1;
}

namespace morvane {

class Dialogs;
class PresetListModel;

// The program's one window: the two folder boxes, the preset list, the help text and the
// buttons that convert. Handlers are named after the control and event that run them.
class TForm1 : public QWidget {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, FolderDefaults defaults, const QString& applicationTitle,
           QWidget* parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void FormShow();
    void Edit1Change();
    void BitBtn3Click();
    void BitBtn4Click();
    void ListBox1DblClick();
    void BitBtn1Click();
    void BitBtn5Click();
    // The preset list's context menu.
    void ModernSelectedClick();
    void ModernAllClick();

    void RefreshPresetList();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using Handler = void (TForm1::*)();

    // Runs an event handler; a failure ends it and is shown in the error box, so that no
    // exception ever reaches Qt's event loop.
    void RunHandler(Handler handler);
    // Converts every listed preset into `output` and confirms it.
    void ConvertAll(Output output);
    // Converts the selected preset into `output` and confirms it.
    void ConvertSelected(Output output);
    // The index of the selected preset, -1 when none is selected.
    int SelectedRow() const;
    // The name of the list's item at `index`, as the bytes of the file's name. Throws
    // ListIndexError when the list has no such item.
    std::string PresetNameAt(int index) const;
    std::string SourceFolderText() const;
    std::string DestinationFolderText() const;

    std::unique_ptr<Ui::TForm1> ui_;
    Dialogs& dialogs_;
    FolderDefaults defaults_;
    InputMethodSwitcher inputMethod_;
    // The names ListBox1 shows, owned by the window.
    PresetListModel* presetNames_ = nullptr;
    bool shownBefore_ = false;
};

} // namespace morvane
