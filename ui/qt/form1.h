#pragma once

#include "platform/input_method.h"
#include "ui/core/default_folders.h"
#include "ui/core/form1_logic.h"
#include "ui/core/form_view.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QProgressDialog;
class QTimer;

namespace Ui {
class TForm1;
}

namespace morvane {

class Dialogs;
class PresetListModel;

// The program's one window in Qt: the controls of the stored layout, wired to the window's
// logic, which decides everything they do.
class TForm1 : public QWidget, private FormView {
    Q_OBJECT

public:
    TForm1(Dialogs& dialogs, FolderDefaults defaults, const QString& applicationTitle,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // Lists the presets of the source folder again.
    void RefreshPresetList() { logic_.Handle(&Form1Logic::RefreshPresetList); }

    // Files or folders given to the program or dropped on the window (see Form1Logic::Drop).
    void Drop(std::vector<std::string> paths) { logic_.Drop(std::move(paths)); }

    // The folders the two boxes show now.
    FolderDefaults ShownFolders() const { return {SourceFolderText(), DestinationFolderText()}; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::string SourceFolderText() const override;
    std::string DestinationFolderText() const override;
    void SetSourceFolderText(const std::string& text) override;
    void SetDestinationFolderText(const std::string& text) override;
    void ShowPresetNames(const std::vector<std::string>& names) override;
    void ShowListHint(const std::string& hint) override;
    int SelectedRow() const override;
    int ScreenWidth() const override;
    int WindowWidth() const override;
    void MoveWindow(int left, int top) override;
    void BeginBatch(std::size_t total) override;
    void ShowBatchProgress(std::size_t done, std::size_t total,
                           const std::string& current) override;
    void EndBatch() override;

    std::unique_ptr<Ui::TForm1> ui_;
    Form1Logic logic_;
    InputMethodSwitcher inputMethod_;
    // The names ListBox1 shows.
    PresetListModel* presetNames_ = nullptr;
    // The line inside the list while it is empty.
    QLabel* listHint_ = nullptr;
    // While a batch runs: its progress box, and the timer that ticks the logic.
    QPointer<QProgressDialog> progress_;
    QTimer* batchTimer_ = nullptr;
};

} // namespace morvane
