#pragma once

#include "ui/core/dialogs.h"
#include "ui/win32/window_metrics.h"

#include <string>
#include <utility>
#include <windows.h>

namespace morvane {

// The boxes as a Windows user sees them, captioned with the application title and owned by
// the main window, which they disable while they are open.
class Win32Dialogs : public Dialogs {
public:
    explicit Win32Dialogs(std::wstring applicationTitle)
        : title_(std::move(applicationTitle)), font_(CreateMessageFont(ScreenDpi())) {}

    void SetOwner(HWND owner) { owner_ = owner; }

    // Modal, centred on the screen, no icon, the text in the message font wrapped at half the
    // screen's width, one OK button that Enter and Escape both press.
    void InfoBox(const std::string& text) override;
    bool QuestionBox(const std::string& text) override;
    // The system's message box with the stop icon and one OK button.
    void ErrorBox(const std::string& text) override;
    // A box of our own: the summary, the details in a read-only box that scrolls, and the
    // buttons to open the destination folder and OK.
    bool ReportBox(const std::string& summary, const std::string& details) override;
    // The shell's "open" of the folder: Explorer.
    bool OpenFolder(const std::string& folder) override;
    // The shell's folder picker, file-system folders only, opened on `currentFolder` when that
    // folder exists; empty on Cancel.
    std::string ChooseFolder(const std::string& prompt, const std::string& currentFolder) override;

private:
    std::wstring title_;
    HWND owner_ = nullptr;
    GdiFont font_;
};

} // namespace morvane
