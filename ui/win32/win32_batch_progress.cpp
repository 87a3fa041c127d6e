/*
 * Lays a child window over the owner's controls for as long as the object lives. The constructor
 * hands its own pointer to CreateWindowExW, and Procedure keeps it in the window's user data,
 * where later messages find it. Cancelling only calls the callback; the box stays until the object
 * is destroyed. Nothing here runs a message loop, so Cancel is heard only while other code on this
 * thread dispatches messages.
 */
#include "ui/win32/win32_batch_progress.h"

#include "platform/win32/wide_text.h"
#include "ui/core/app_text.h"
#include "ui/win32/window_metrics.h"

#include <commctrl.h>
#include <utility>

namespace morvane {
namespace {

constexpr const wchar_t* kBoxClass = L"MorvaneBatchProgress";
constexpr int kWidth = 440;
constexpr int kHeight = 120;

} // namespace

Win32BatchProgress::Win32BatchProgress(HWND owner, HFONT font, int dpi, std::size_t total,
                                       std::function<void()> cancel)
    : owner_(owner), cancel_(std::move(cancel)) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW boxClass{};
    boxClass.cbSize = sizeof boxClass;
    boxClass.lpfnWndProc = Procedure;
    boxClass.hInstance = instance;
    boxClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    boxClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    boxClass.lpszClassName = kBoxClass;
    // The class outlives the box, so for a second box this call fails and the class registered
    // earlier serves.
    RegisterClassExW(&boxClass);

    // A box inside the window, over its controls, rather than a window of its own: the window
    // stays one window to the system, and the box's going hides no window.
    constexpr DWORD kStyle = WS_CHILD | WS_CAPTION | WS_CLIPSIBLINGS;
    RECT frame{0, 0, Scaled(kWidth, dpi), Scaled(kHeight, dpi)};
    // kWidth and kHeight measure the inside; this adds the caption and the frame around it.
    AdjustWindowRectEx(&frame, kStyle, FALSE, WS_EX_DLGMODALFRAME);
    RECT over{};
    GetClientRect(owner, &over);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Without WS_VISIBLE the box stays hidden until the SetWindowPos below, when its controls are
    // in place.
    box_ =
        CreateWindowExW(WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT, kBoxClass,
                        WideFromUtf8(kBatchProgressTitle).c_str(), kStyle, (over.right - width) / 2,
                        (over.bottom - height) / 2, width, height, owner, nullptr, instance, this);
    // Takes unscaled places and sizes. For a child window the menu parameter carries the control's
    // id.
    const auto child = [&](const wchar_t* kind, const std::wstring& text, DWORD style, int x, int y,
                           int w, int h, int id) {
        const HWND control =
            CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | style, Scaled(x, dpi),
                            Scaled(y, dpi), Scaled(w, dpi), Scaled(h, dpi), box_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        return control;
    };
    line_ = child(L"STATIC", WideFromUtf8(BatchProgressLine(0, total, {})),
                  SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS, 12, 12, kWidth - 24, 20, 1);
    bar_ = child(PROGRESS_CLASSW, L"", 0, 12, 40, kWidth - 24, 20, 3);
    // The range ends at the total, so Show can pass its count as it is: 3 of 12 fills a quarter.
    SendMessageW(bar_, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    child(L"BUTTON", WideFromUtf8(kCancel), BS_PUSHBUTTON | WS_TABSTOP, kWidth - 100, 78, 88, 28,
          IDCANCEL);
    // The window's own controls wait until the batch is over.
    for (HWND control = GetWindow(owner_, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        // Disabling the box would take its Cancel button with it.
        if (control != box_) {
            // Drawn around the box, never over it.
            SetWindowLongPtrW(control, GWL_STYLE,
                              GetWindowLongPtrW(control, GWL_STYLE) | WS_CLIPSIBLINGS);
            EnableWindow(control, FALSE);
        }
    }
    // Raises the box above its sibling controls while showing it.
    SetWindowPos(box_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    RedrawWindow(owner_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

Win32BatchProgress::~Win32BatchProgress() {
    // Messages sent during the destruction then find no object and go to the default handling.
    SetWindowLongPtrW(box_, GWLP_USERDATA, 0);
    DestroyWindow(box_);
    for (HWND control = GetWindow(owner_, GW_CHILD); control != nullptr;
         control = GetWindow(control, GW_HWNDNEXT)) {
        EnableWindow(control, TRUE);
    }
}

// The bar keeps the range set by the constructor; `total` here goes into the text only.
void Win32BatchProgress::Show(std::size_t done, std::size_t total, const std::string& current) {
    SendMessageW(bar_, PBM_SETPOS, static_cast<WPARAM>(done), 0);
    SetWindowTextW(line_, WideFromUtf8(BatchProgressLine(done, total, current)).c_str());
}

LRESULT CALLBACK Win32BatchProgress::Procedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
    // This message brings the constructor's pointer. Messages that come before it find null below
    // and get the default handling.
    if (message == WM_NCCREATE) {
        SetWindowLongPtrW(
            window, GWLP_USERDATA,
            reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* box = reinterpret_cast<Win32BatchProgress*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    const bool cancelled =
        (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) || message == WM_CLOSE;
    if (box != nullptr && cancelled) {
        box->cancel_();
        // Returning here keeps WM_CLOSE from DefWindowProcW, which would destroy the box while the
        // object still uses it.
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace morvane
