#pragma once

#include "platform/input_method.h"
#include "ui/core/folder_memory.h"
#include "ui/core/form1_logic.h"
#include "ui/core/form_layout.h"
#include "ui/core/form_view.h"
#include "ui/win32/win32_batch_progress.h"
#include "ui/win32/window_metrics.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

namespace morvane {

class Dialogs;

// The program's one window in plain Win32: the controls of the layout, scaled to the screen,
// wired to the window's logic, which decides everything they do.
class Win32Form1 : private FormView {
public:
    // Shows the folders `shown` and keeps in `memory` those shown when the window is closed.
    Win32Form1(Dialogs& dialogs, FolderDefaults shown, FolderMemory& memory,
               const std::wstring& applicationTitle);
    Win32Form1(const Win32Form1&) = delete;
    Win32Form1& operator=(const Win32Form1&) = delete;
    ~Win32Form1() override;

    HWND Window() const { return window_; }
    // Files or folders given to the program or dropped on the window (see Form1Logic::Drop).
    void Drop(std::vector<std::string> paths) { logic_.Drop(std::move(paths)); }

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR id, DWORD_PTR unused);
    static LRESULT CALLBACK ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR id, DWORD_PTR form);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void Command(int control, int notification);
    void DrawButton(const DRAWITEMSTRUCT& item) const;
    void ShowListMenu(LPARAM at);
    // Draws the list's hint over the empty list, in the system's grey.
    void DrawListHint(HWND list) const;
    void Dropped(HDROP drop);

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

    // One control of the window: its handle, and what a user's action on it runs.
    struct Control {
        HWND handle = nullptr;
        // A button's click.
        Form1Logic::Handler onClicked = nullptr;
        // A change of an edit box's text.
        Form1Logic::Handler onTextChanged = nullptr;
    };
    // What the actions on each control run.
    static Control ActionsOf(ControlId id);

    HWND HandleOf(ControlId id) const { return controls_[static_cast<std::size_t>(id)].handle; }

    Form1Logic logic_;
    Dialogs& dialogs_;
    FolderMemory& memory_;
    InputMethodSwitcher inputMethod_;
    int dpi_;
    GdiFont windowFont_;
    GdiFont buttonFont_;
    HWND window_ = nullptr;
    std::array<Control, kControls.size()> controls_{};
    // The line shown inside the preset list while it is empty.
    std::wstring listHint_;
    // While a batch runs.
    std::optional<Win32BatchProgress> progress_;
};

} // namespace morvane
