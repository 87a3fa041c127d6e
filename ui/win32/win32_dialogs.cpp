#include "ui/win32/win32_dialogs.h"

#include "platform/files.h"
#include "platform/win32/wide_text.h"
#include "ui/win32/window_metrics.h"

#include <algorithm>
#include <array>
#include <shlobj.h>

namespace morvane {
namespace {

// What the information box shows, handed to its dialog procedure.
struct InfoBoxContent {
    const std::wstring* title;
    std::wstring text;
    HFONT font;
};

constexpr int kOkButtonWidth = 75;
constexpr int kOkButtonHeight = 23;
constexpr int kMargin = 12;

// Lays the box out around its text once it exists: the text wrapped at half the screen's width,
// the OK button centred below it, the whole box centred on the screen.
void LayOutInfoBox(HWND box, const InfoBoxContent& content) {
    SetWindowTextW(box, content.title->c_str());
    const int dpi = ScreenDpi();
    const HFONT font = content.font;
    HDC context = GetDC(box);
    const HGDIOBJ previous = SelectObject(context, font);
    RECT textArea{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    DrawTextW(context, content.text.c_str(), static_cast<int>(content.text.size()), &textArea,
              DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
    SelectObject(context, previous);
    ReleaseDC(box, context);

    const int margin = Scaled(kMargin, dpi);
    const int buttonWidth = Scaled(kOkButtonWidth, dpi);
    const int buttonHeight = Scaled(kOkButtonHeight, dpi);
    const int textWidth = textArea.right - textArea.left;
    const int textHeight = textArea.bottom - textArea.top;
    const int clientWidth = std::max(textWidth, buttonWidth) + 2 * margin;
    const int clientHeight = textHeight + buttonHeight + 3 * margin;

    const HWND message = CreateWindowExW(
        0, L"STATIC", content.text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, margin,
        margin, textWidth, textHeight, box, nullptr, nullptr, nullptr);
    const HWND ok = CreateWindowExW(
        0, L"BUTTON", L"OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
        (clientWidth - buttonWidth) / 2, textHeight + 2 * margin, buttonWidth, buttonHeight, box,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDOK)), nullptr, nullptr);
    SendMessageW(message, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(ok, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    RECT frame{0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
    SetFocus(ok);
}

INT_PTR CALLBACK InfoBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutInfoBox(box, *reinterpret_cast<const InfoBoxContent*>(lParam));
        // The focus was set here.
        return FALSE;
    case WM_COMMAND:
        // OK, Enter (the default button) and Escape (the dialog's cancel) all close it.
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            EndDialog(box, IDOK);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(box, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

// An empty dialog with a caption and a frame; its controls are made when it opens.
struct alignas(4) EmptyDialogTemplate {
    DLGTEMPLATE header;
    std::array<WORD, 3> menuClassAndTitle;
};

int CALLBACK StartInCurrentFolder(HWND picker, UINT message, LPARAM /*lParam*/, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* folder = reinterpret_cast<const std::wstring*>(data);
        SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder->c_str()));
    }
    return 0;
}

} // namespace

void Win32Dialogs::InfoBox(const std::string& text) {
    const InfoBoxContent content{&title_, WideFromUtf8(text), font_.get()};
    const EmptyDialogTemplate dialog{
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0}, {0, 0, 0}};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner_, InfoBoxProcedure,
                            reinterpret_cast<LPARAM>(&content));
}

void Win32Dialogs::ErrorBox(const std::string& text) {
    MessageBoxW(owner_, WideFromUtf8(text).c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

std::string Win32Dialogs::ChooseFolder(const std::string& prompt,
                                       const std::string& currentFolder) {
    const std::wstring instruction = WideFromUtf8(prompt);
    // Opening on the box's folder lets OK on an unchanged picker keep it.
    const std::wstring start = FolderExists(currentFolder) ? WideFromUtf8(currentFolder) : L"";
    std::array<wchar_t, MAX_PATH> displayName{};
    BROWSEINFOW browse{};
    browse.hwndOwner = owner_;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = instruction.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    if (!start.empty()) {
        browse.lpfn = StartInCurrentFolder;
        browse.lParam = reinterpret_cast<LPARAM>(&start);
    }
    // No system box about a drive without a disk while the tree is open.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    SetErrorMode(errorMode);
    if (chosen == nullptr) {
        return {};
    }
    std::array<wchar_t, MAX_PATH> path{};
    const bool isFolder = SHGetPathFromIDListW(chosen, path.data()) != 0;
    CoTaskMemFree(chosen);
    return isFolder ? Utf8FromWide(path.data()) : std::string();
}

} // namespace morvane
