/*
 * Shows the application's boxes through Win32, turning UTF-8 into wide text on the way in and a
 * chosen folder back into UTF-8 on the way out. Errors and questions use the system's message box.
 * The information and report boxes open an empty dialog, whose procedure builds the controls on
 * WM_INITDIALOG from a content struct passed by pointer. That struct is a local of the calling
 * method, which works because the dialog call returns only after the dialog has ended. The value
 * given to EndDialog becomes that call's result, and ReportBox reads the pressed button from it.
 */
#include "ui/win32/win32_dialogs.h"

#include "platform/files.h"
#include "platform/win32/wide_text.h"
#include "ui/core/app_text.h"
#include "ui/win32/window_metrics.h"

#include <algorithm>
#include <array>
#include <shellapi.h>
#include <shlobj.h>

namespace morvane {
namespace {

// What the information box shows, handed to its dialog procedure.
struct InfoBoxContent {
    // Borrowed from the dialogs object, which outlasts the modal call.
    const std::wstring* title;
    std::wstring text;
    HFONT font;
};

// Lengths before scaling; the layout functions pass them through Scaled with the screen's dpi.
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
    // Measuring needs the font the controls will use, or the text would not fit its control. The
    // previous font goes back before the context is released.
    const HGDIOBJ previous = SelectObject(context, font);
    RECT textArea{0, 0, GetSystemMetrics(SM_CXSCREEN) / 2, 0};
    // DT_CALCRECT draws nothing: it sets textArea to the size of the wrapped text. DT_NOPREFIX
    // matches SS_NOPREFIX below, so an ampersand is measured as it is shown.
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
    // Three margins: above the text, between text and button, and below the button. Unscaled, a
    // text of 300 by 48 gives a client area of 324 by 107, with the button at (124, 72).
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
    // SetWindowPos takes the outer size, so the client size grows by the frame that the box's own
    // styles bring.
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
        // lParam is the pointer given to DialogBoxIndirectParamW.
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
    // The system expects the template on a 4-byte boundary, with the three words directly after
    // the header.
    DLGTEMPLATE header;
    // Zeros mean no menu, the standard dialog class and an empty title; the layout function sets
    // the real title.
    std::array<WORD, 3> menuClassAndTitle;
};

// What the report box shows, handed to its dialog procedure.
struct ReportBoxContent {
    const std::wstring* title;
    std::wstring summary;
    // With CR LF between its lines, as an edit box shows them.
    std::wstring details;
    HFONT font;
};

// Serves both as the button's id and as the dialog's result, so it must differ from IDOK and
// IDCANCEL.
constexpr int kOpenFolderCommand = 100;

// Lays the report box out once it exists: the summary, the details (when there are any) in a
// read-only box at most a third of the screen high that scrolls, the two buttons below.
void LayOutReportBox(HWND box, const ReportBoxContent& content) {
    SetWindowTextW(box, content.title->c_str());
    const int dpi = ScreenDpi();
    const int margin = Scaled(kMargin, dpi);
    const int buttonHeight = Scaled(kOkButtonHeight, dpi);
    // The width of the contents; the client area is two margins wider.
    const int width = GetSystemMetrics(SM_CXSCREEN) / 2;
    HDC context = GetDC(box);
    const HGDIOBJ previous = SelectObject(context, content.font);
    RECT summaryArea{0, 0, width, 0};
    // Only the height is taken from this measurement, as the summary's control gets the full
    // width.
    DrawTextW(context, content.summary.c_str(), static_cast<int>(content.summary.size()),
              &summaryArea, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    TEXTMETRICW metrics{};
    GetTextMetricsW(context, &metrics);
    SelectObject(context, previous);
    ReleaseDC(box, context);

    const auto lines =
        static_cast<int>(std::count(content.details.begin(), content.details.end(), L'\n')) + 1;
    // One line more than the text has, up to the limit. With four line feeds there are five lines,
    // so six heights: 96 pixels at 16 each, well under the 360 allowed on a screen 1080 high.
    const int detailsHeight = content.details.empty()
                                  ? 0
                                  : std::min(static_cast<int>((lines + 1) * metrics.tmHeight),
                                             GetSystemMetrics(SM_CYSCREEN) / 3);
    const int summaryHeight = summaryArea.bottom - summaryArea.top;
    int y = margin;
    // Reads `y` by reference, so each control lands at the height reached so far; `y` must be
    // moved on between rows. The order of the calls is also the order Tab follows.
    const auto place = [&](const wchar_t* kind, const wchar_t* text, DWORD style, int x, int w,
                           int h, int id) {
        const HWND control =
            CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, box,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(content.font), FALSE);
        return control;
    };
    place(L"STATIC", content.summary.c_str(), SS_LEFT | SS_NOPREFIX, margin, width, summaryHeight,
          -1);
    y += summaryHeight + margin;
    if (!content.details.empty()) {
        // Without WS_TABSTOP, Tab passes the details by. The id -1 matches no command in
        // ReportBoxProcedure, so the edit box's notifications are ignored there.
        place(L"EDIT", content.details.c_str(),
              WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, margin, width,
              detailsHeight, -1);
        y += detailsHeight + margin;
    }
    const int openWidth = Scaled(kOkButtonWidth * 2, dpi);
    const int okWidth = Scaled(kOkButtonWidth, dpi);
    const std::wstring openText = WideFromUtf8(kOpenDestinationFolder);
    // Both buttons are set from the right edge. Unscaled, with a width of 960, this one spans 735
    // to 885 and OK spans 897 to 972, one margin apart.
    place(L"BUTTON", openText.c_str(), WS_TABSTOP | BS_PUSHBUTTON,
          margin + width - openWidth - okWidth - margin, openWidth, buttonHeight,
          kOpenFolderCommand);
    const HWND ok = place(L"BUTTON", L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, margin + width - okWidth,
                          okWidth, buttonHeight, IDOK);
    y += buttonHeight + margin;

    // By now `y` has passed every row and the bottom margin, so it is the height of the client
    // area.
    RECT frame{0, 0, width + 2 * margin, y};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(box, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(box, GWL_EXSTYLE)));
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    SetWindowPos(box, nullptr, (GetSystemMetrics(SM_CXSCREEN) - frameWidth) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - frameHeight) / 2, frameWidth, frameHeight,
                 SWP_NOZORDER);
    SetFocus(ok);
}

INT_PTR CALLBACK ReportBoxProcedure(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        LayOutReportBox(box, *reinterpret_cast<const ReportBoxContent*>(lParam));
        // FALSE keeps the focus that the layout put on OK.
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == kOpenFolderCommand) {
            EndDialog(box, kOpenFolderCommand);
            return TRUE;
        }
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

int CALLBACK StartInCurrentFolder(HWND picker, UINT message, LPARAM /*lParam*/, LPARAM data) {
    // The picker sends this once it is ready to take a selection. TRUE says that the folder is
    // given as a path, not as an item list.
    if (message == BFFM_INITIALIZED) {
        const auto* folder = reinterpret_cast<const std::wstring*>(data);
        SendMessageW(picker, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(folder->c_str()));
    }
    return 0;
}

} // namespace

void Win32Dialogs::InfoBox(const std::string& text) {
    const InfoBoxContent content{&title_, WideFromUtf8(text), font_.get()};
    // No controls and no size: the layout function supplies both before the dialog is shown.
    const EmptyDialogTemplate dialog{
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0}, {0, 0, 0}};
    DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner_, InfoBoxProcedure,
                            reinterpret_cast<LPARAM>(&content));
}

void Win32Dialogs::ErrorBox(const std::string& text) {
    MessageBoxW(owner_, WideFromUtf8(text).c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

bool Win32Dialogs::ReportBox(const std::string& summary, const std::string& details) {
    ReportBoxContent content{&title_, WideFromUtf8(summary), {}, font_.get()};
    // Puts a CR before each line feed, so "a\nb" becomes "a\r\nb". The details must therefore come
    // with bare line feeds, as a CR already there would be doubled.
    for (const wchar_t c : WideFromUtf8(details)) {
        if (c == L'\n') {
            content.details += L'\r';
        }
        content.details += c;
    }
    const EmptyDialogTemplate dialog{
        {WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, 0, 0, 0, 0, 0}, {0, 0, 0}};
    // OK, Escape, closing the box and a dialog that could not be opened all compare as false.
    return DialogBoxIndirectParamW(GetModuleHandleW(nullptr), &dialog.header, owner_,
                                   ReportBoxProcedure,
                                   reinterpret_cast<LPARAM>(&content)) == kOpenFolderCommand;
}

bool Win32Dialogs::OpenFolder(const std::string& folder) {
    // The shell says how it went by a number above 32.
    return reinterpret_cast<INT_PTR>(ShellExecuteW(owner_, L"open", WideFromUtf8(folder).c_str(),
                                                   nullptr, nullptr, SW_SHOWNORMAL)) > 32;
}

bool Win32Dialogs::QuestionBox(const std::string& text) {
    // A box with only Yes and No does not close on Escape, so the user has to press one of them.
    return MessageBoxW(owner_, WideFromUtf8(text).c_str(), title_.c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

std::string Win32Dialogs::ChooseFolder(const std::string& prompt,
                                       const std::string& currentFolder) {
    const std::wstring instruction = WideFromUtf8(prompt);
    // Opening on the box's folder lets OK on an unchanged picker keep it.
    const std::wstring start = FolderExists(currentFolder) ? WideFromUtf8(currentFolder) : L"";
    // The shell writes the chosen item's name here and expects room for MAX_PATH characters; only
    // the path read further down is used.
    std::array<wchar_t, MAX_PATH> displayName{};
    BROWSEINFOW browse{};
    browse.hwndOwner = owner_;
    browse.pszDisplayName = displayName.data();
    browse.lpszTitle = instruction.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS;
    // Without a starting folder no callback is set, and the tree opens where the shell puts it.
    if (!start.empty()) {
        browse.lpfn = StartInCurrentFolder;
        // The callback reads `start` through this pointer, so the string must live until
        // SHBrowseForFolderW returns.
        browse.lParam = reinterpret_cast<LPARAM>(&start);
    }
    // No system box about a drive without a disk while the tree is open.
    const UINT errorMode = SetErrorMode(SEM_FAILCRITICALERRORS);
    LPITEMIDLIST chosen = SHBrowseForFolderW(&browse);
    // The error mode belongs to the whole process, so it is put back before any return.
    SetErrorMode(errorMode);
    // The picker was cancelled; the caller gets an empty string.
    if (chosen == nullptr) {
        return {};
    }
    std::array<wchar_t, MAX_PATH> path{};
    const bool isFolder = SHGetPathFromIDListW(chosen, path.data()) != 0;
    // The list was allocated by the shell and is the caller's to free, once the path has been read
    // from it.
    CoTaskMemFree(chosen);
    // An item without a file system path gives the same empty result as cancelling.
    return isFolder ? Utf8FromWide(path.data()) : std::string();
}

} // namespace morvane
