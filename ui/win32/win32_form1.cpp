/*
 * Turns the window's messages into calls of the logic's handlers, and carries out on the controls
 * what the logic asks for through the view interface. A message goes from WindowProcedure, which
 * finds the object in the window's user data, to Handle, and from there to the logic directly or
 * by way of Command, the list menu or the drop code. A control's position in kControls is also its
 * ControlId, its slot in controls_ and, with 100 added, its Windows identifier, so these must keep
 * one order. Closing the window stores the folders shown, then cuts the link between window and
 * object.
 */
#include "ui/win32/win32_form1.h"

#include "platform/win32/wide_text.h"
#include "ui/core/app_text.h"
#include "ui/core/dialogs.h"
#include "ui/core/form_layout.h"
#include "ui/core/help_text.h"
#include "ui/core/window_placement.h"

#include <algorithm>
#include <commctrl.h>
#include <exception>
#include <shellapi.h>
#include <uxtheme.h>
#include <vsstyle.h>

namespace morvane {
namespace {

constexpr wchar_t kWindowClass[] = L"MorvaneForm1";
// Control identifiers are the layout's positions plus this; the list menu's commands follow.
constexpr int kFirstControlId = 100;
// Both must stay clear of the control identifiers, which run upwards from 100, because Command
// tests these two before it looks for a control.
constexpr int kModernSelectedCommand = 200;
constexpr int kModernAllCommand = 201;
// Used for measuring the frame as well as for creating the window, so that the sizes worked out
// match the real frame.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;

// The resolution the window is drawn at: the screen's (96 at least), less where the window
// would not fit the work area (144 dots per inch on a 1280 x 1024 screen).
int WindowDpi() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Adjusting an empty client area leaves just the borders and the caption, so the differences
    // passed below are what the frame adds in each direction.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    return DpiThatFits(std::max(ScreenDpi(), 96), kClientWidth, kClientHeight,
                       frame.right - frame.left, frame.bottom - frame.top, work.right - work.left,
                       work.bottom - work.top);
}

// The timer that ticks a running batch.
constexpr UINT_PTR kBatchTimer = 1;

// The buffer has room for the terminator, which GetWindowTextW writes but does not count: "abc"
// gets 4 characters and is cut back to the 3 copied. A control without text gives an empty string.
std::wstring WindowText(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Joins the lines with the carriage return and line feed pair that a multi-line edit box needs for
// a break. The break goes before each line but the first, so none trails at the end; kHelpLines
// must hold at least one line.
std::wstring HelpText() {
    std::wstring text = WideFromUtf8(kHelpLines.front());
    for (std::size_t i = 1; i < kHelpLines.size(); ++i) {
        text += L"\r\n" + WideFromUtf8(kHelpLines[i]);
    }
    return text;
}

} // namespace

// The fonts are made from dpi_, so dpi_ must stay declared before them in the class. The window is
// created hidden, as kStyle has no WS_VISIBLE; showing it is left to the caller through Window().
Win32Form1::Win32Form1(Dialogs& dialogs, FolderDefaults shown, FolderMemory& memory,
                       const std::wstring& applicationTitle)
    : logic_(*this, dialogs, std::move(shown)), dialogs_(dialogs), memory_(memory),
      inputMethod_(std::string(kPreferredInputMethod)), dpi_(WindowDpi()),
      windowFont_(CreateMessageFont(dpi_)),
      buttonFont_(CreateFirstInstalledFont(kChineseFontFamilies, Scaled(kButtonFontPixels, dpi_))) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // A class background given as a system colour is its index plus one, since zero would mean no
    // brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    // The layout's size is that of the client area; the frame is added to get the outer size
    // CreateWindowExW expects.
    RECT frame{0, 0, Scaled(kClientWidth, dpi_), Scaled(kClientHeight, dpi_)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    window_ = CreateWindowExW(0, kWindowClass, applicationTitle.c_str(), kStyle, CW_USEDEFAULT,
                              CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                              nullptr, nullptr, windowClass.hInstance, this);
    CreateControls();
    // Files, folders and archives dropped anywhere on the window.
    DragAcceptFiles(window_, TRUE);
    // The logic starts after the controls exist, since what it asks of the view goes to their
    // handles.
    logic_.Handle(&Form1Logic::FormCreate);
}

// window_ is already null when the user has closed the window. Otherwise the user data is cleared
// first, so that the messages sent by DestroyWindow get the default treatment: the logic is not
// called, no folders are stored and no quit message is posted from here.
Win32Form1::~Win32Form1() {
    if (window_ != nullptr) {
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void Win32Form1::CreateControls() {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        const ControlLayout& layout = kControls[i];
        // The starting values suit a plain edit box; each case below changes only what its kind
        // needs differently.
        const wchar_t* windowClass = L"EDIT";
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        DWORD extended = WS_EX_CLIENTEDGE;
        std::wstring text = WideFromUtf8(layout.text);
        switch (layout.kind) {
        case ControlKind::Button:
            windowClass = L"BUTTON";
            // Drawn here, for the red caption.
            style |= BS_PUSHBUTTON | BS_OWNERDRAW;
            extended = 0;
            break;
        case ControlKind::Edit:
            style |= ES_AUTOHSCROLL;
            break;
        case ControlKind::Memo:
            // Editable, wrapping, with its vertical bar.
            style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL;
            text = HelpText();
            break;
        case ControlKind::List:
            windowClass = L"LISTBOX";
            style |= LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL;
            break;
        }
        // For a child window the menu argument carries its identifier: the first control gets 100,
        // the second 101. Command subtracts the 100 again to find the entry.
        const HWND control = CreateWindowExW(
            extended, windowClass, text.c_str(), style, Scaled(layout.left, dpi_),
            Scaled(layout.top, dpi_), Scaled(layout.width, dpi_), Scaled(layout.height, dpi_),
            window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + i)), instance,
            nullptr);
        SendMessageW(control, WM_SETFONT,
                     reinterpret_cast<WPARAM>(layout.kind == ControlKind::Button
                                                  ? buttonFont_.get()
                                                  : windowFont_.get()),
                     FALSE);
        // ActionsOf returns an entry with a null handle, so the handle goes in after it. Until
        // then a notification sent by the control while it is being created finds no handler and
        // does nothing.
        controls_[i] = ActionsOf(static_cast<ControlId>(i));
        controls_[i].handle = control;
    }
    // Sent after the font, because a list box derives its row height from the font it is given.
    SendMessageW(HandleOf(ControlId::ListBox1), LB_SETITEMHEIGHT, 0,
                 MAKELPARAM(Scaled(kListItemHeight, dpi_), 0));
    // A double-click anywhere in the list, on a name or below the last, reaches the logic.
    SetWindowSubclass(HandleOf(ControlId::ListBox1), ListProcedure, 1,
                      reinterpret_cast<DWORD_PTR>(this));
    for (std::size_t i = 0; i < kControls.size(); ++i) {
        if (kControls[i].kind == ControlKind::Button) {
            SetWindowSubclass(controls_[i].handle, ButtonProcedure, 1, 0);
        }
    }
    SetFocus(controls_.front().handle);
}

// A handler left null means that the notification is ignored, which Command tests for. BitBtn6 and
// the list menu's second command share one handler, so both do the same.
Win32Form1::Control Win32Form1::ActionsOf(ControlId id) {
    switch (id) {
    case ControlId::BitBtn1:
        return {.onClicked = &Form1Logic::BitBtn1Click};
    case ControlId::BitBtn3:
        return {.onClicked = &Form1Logic::BitBtn3Click};
    case ControlId::BitBtn4:
        return {.onClicked = &Form1Logic::BitBtn4Click};
    case ControlId::BitBtn5:
        return {.onClicked = &Form1Logic::BitBtn5Click};
    case ControlId::BitBtn6:
        return {.onClicked = &Form1Logic::ModernAllClick};
    case ControlId::Edit1:
        return {.onTextChanged = &Form1Logic::Edit1Change};
    case ControlId::ListBox1:
        // Its double-click and menu reach the logic through the list's own procedure.
    case ControlId::Memo1:
    case ControlId::Edit2:
        return {};
    }
    return {};
}

// Messages that come before WM_NCCREATE or after WM_NCDESTROY find no object in the user data and
// get the system's default treatment.
LRESULT CALLBACK Win32Form1::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form =
            static_cast<Win32Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Messages arrive before CreateWindowExW returns, and Handle uses window_ for them, so the
        // handle is stored here and not left to the constructor's assignment.
        form->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<Win32Form1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // Nothing thrown may cross into the system's code.
    try {
        return form->Handle(message, wParam, lParam);
    } catch (const std::exception& error) {
        form->dialogs_.ErrorBox(WithClosingPeriod(error.what()));
    } catch (...) {
        form->dialogs_.ErrorBox("Unknown error.");
    }
    // Reached after a caught exception: once the box is closed, the message counts as dealt with
    // and the program goes on.
    return 0;
}

LRESULT CALLBACK Win32Form1::ButtonProcedure(HWND button, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR /*unused*/) {
    // The dialog manager marks the default button by changing its style; the buttons stay
    // drawn here.
    if (message == BM_SETSTYLE) {
        // The low four bits are the button's type: BS_DEFPUSHBUTTON, 1, becomes BS_OWNERDRAW, 11,
        // while the bits above stay as sent.
        wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_OWNERDRAW;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

LRESULT CALLBACK Win32Form1::ListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR /*id*/, DWORD_PTR form) {
    // The list does its own work first: the hint has to be drawn after the list has painted its
    // background, or it would be wiped out.
    const LRESULT result = DefSubclassProc(list, message, wParam, lParam);
    if (message == WM_LBUTTONDBLCLK) {
        reinterpret_cast<Win32Form1*>(form)->logic_.Handle(&Form1Logic::ListBox1DblClick);
    } else if (message == WM_PAINT) {
        reinterpret_cast<Win32Form1*>(form)->DrawListHint(list);
    }
    return result;
}

// A case that returns has dealt with the message; one that breaks lets DefWindowProcW have it as
// well.
LRESULT Win32Form1::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SHOWWINDOW:
        if (wParam != FALSE) {
            logic_.Handle(&Form1Logic::FormShow);
        }
        break;
    case WM_COMMAND:
        Command(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_DROPFILES:
        Dropped(reinterpret_cast<HDROP>(wParam));
        return 0;
    // Each tick runs on the window's own thread, so clicks and repaints are handled between ticks,
    // not during one.
    case WM_TIMER:
        if (wParam == kBatchTimer) {
            logic_.Handle(&Form1Logic::BatchTick);
            return 0;
        }
        break;
    case WM_DRAWITEM:
        DrawButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    // wParam is the window that was clicked; only the list has a menu here.
    case WM_CONTEXTMENU:
        if (reinterpret_cast<HWND>(wParam) == HandleOf(ControlId::ListBox1)) {
            ShowListMenu(lParam);
            return 0;
        }
        break;
    // wParam is FALSE when the end of the session was called off, and then a batch keeps running.
    case WM_ENDSESSION:
        // The session ends once this returns: a batch stops now, its preset in hand whole.
        if (wParam != FALSE) {
            logic_.Handle(&Form1Logic::FormClose);
        }
        return 0;
    case WM_DESTROY:
        logic_.Handle(&Form1Logic::FormClose);
        // The child windows still exist during WM_DESTROY, so the edit boxes can be read one last
        // time here; at WM_NCDESTROY they are gone.
        memory_.Remember({SourceFolderText(), DestinationFolderText()});
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        // The window is gone: nothing may reach it through this object any more.
        const HWND window = window_;
        window_ = nullptr;
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

// Takes menu choices first, then turns a control's identifier into its index: 100 gives 0. Others
// are dropped, such as IDCANCEL, 2, which gives -98.
void Win32Form1::Command(int control, int notification) {
    if (control == kModernSelectedCommand) {
        logic_.Handle(&Form1Logic::ModernSelectedClick);
        return;
    }
    if (control == kModernAllCommand) {
        logic_.Handle(&Form1Logic::ModernAllClick);
        return;
    }
    const int index = control - kFirstControlId;
    if (index < 0 || static_cast<std::size_t>(index) >= controls_.size()) {
        return;
    }
    const Control& target = controls_[static_cast<std::size_t>(index)];
    if (notification == BN_CLICKED && target.onClicked != nullptr) {
        logic_.Handle(target.onClicked);
        return;
    }
    // Notification codes overlap between control classes: a button's BN_DISABLE and
    // BN_DOUBLECLICKED are 4 and 5, the same as LBN_SETFOCUS and LBN_KILLFOCUS. Without this
    // return they would switch the input method.
    if (kControls[static_cast<std::size_t>(index)].kind == ControlKind::Button) {
        return;
    }
    // The text controls switch to the preferred input method while they have the focus.
    if (notification == EN_SETFOCUS || notification == LBN_SETFOCUS) {
        inputMethod_.ControlFocused();
    } else if (notification == EN_KILLFOCUS || notification == LBN_KILLFOCUS) {
        inputMethod_.ControlLeft();
    } else if (notification == EN_CHANGE && target.onTextChanged != nullptr) {
        logic_.Handle(target.onTextChanged);
    }
}

// Paints from back to front: the button's face, the caption, then the focus frame. OpenThemeData
// gives null when visual styles are off, and the classic frame is drawn instead.
void Win32Form1::DrawButton(const DRAWITEMSTRUCT& item) const {
    RECT area = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const HTHEME theme = OpenThemeData(item.hwndItem, L"BUTTON");
    if (theme != nullptr) {
        // Pressed wins over focused, so a focused button still shows that it is being held down.
        const int state = pressed                        ? PBS_PRESSED
                          : (item.itemState & ODS_FOCUS) ? PBS_DEFAULTED
                                                         : PBS_NORMAL;
        DrawThemeBackground(theme, item.hDC, BP_PUSHBUTTON, state, &area, nullptr);
        CloseThemeData(theme);
    } else {
        DrawFrameControl(item.hDC, &area, DFC_BUTTON,
                         DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0U));
    }
    const std::wstring caption = WindowText(item.hwndItem);
    SetBkMode(item.hDC, TRANSPARENT);
    // Red while it takes a click; the system's grey text while it does not.
    SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) != 0 ? GetSysColor(COLOR_GRAYTEXT)
                                                                : RGB(255, 0, 0));
    const HGDIOBJ previous = SelectObject(item.hDC, buttonFont_.get());
    DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The device context is only lent for this message, so it gets its former font back.
    SelectObject(item.hDC, previous);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = item.rcItem;
        InflateRect(&focus, -3, -3);
        DrawFocusRect(item.hDC, &focus);
    }
}

void Win32Form1::ShowListMenu(LPARAM at) {
    // The coordinates are signed 16-bit halves. On a screen left of the main one, x = -200 arrives
    // as 65336, and only the cast to short makes it -200 again. The keyboard's -1, -1 depends on
    // it too.
    POINT point{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    const HWND list = HandleOf(ControlId::ListBox1);
    if (point.x == -1 && point.y == -1) {
        // From the keyboard: at the list's corner, for the row already selected.
        RECT corner{};
        GetWindowRect(list, &corner);
        point = {corner.left, corner.top};
    } else {
        // The menu acts on the row under the pointer: it is selected first, as a file list
        // does, so that the menu never converts another.
        POINT inList = point;
        ScreenToClient(list, &inList);
        // The low word of the answer is the row, the high word is zero when the point lies inside
        // the list's client area. Otherwise the selection stays as it was.
        const LRESULT found =
            SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(inList.x, inList.y));
        if (HIWORD(found) == 0) {
            SendMessageW(list, LB_SETCURSEL, LOWORD(found), 0);
        }
    }
    // Built after the selection has moved, so that the first command is greyed or not according to
    // the row just picked.
    const HMENU menu = CreatePopupMenu();
    // Converting the selected preset needs one selected.
    AppendMenuW(menu, MF_STRING | (SelectedRow() < 0 ? MF_GRAYED : 0U), kModernSelectedCommand,
                WideFromUtf8(kMenuModernSelected).c_str());
    AppendMenuW(menu, MF_STRING, kModernAllCommand, WideFromUtf8(kMenuModernAll).c_str());
    // The choice does not come back from this call: it reaches window_ as a WM_COMMAND with 200 or
    // 201, which Command handles.
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, point.x, point.y, 0,
                   window_, nullptr);
    DestroyMenu(menu);
}

std::string Win32Form1::SourceFolderText() const {
    return Utf8FromWide(WindowText(HandleOf(ControlId::Edit1)));
}

std::string Win32Form1::DestinationFolderText() const {
    return Utf8FromWide(WindowText(HandleOf(ControlId::Edit2)));
}

void Win32Form1::SetSourceFolderText(const std::string& text) {
    // The edit box reports every text it is given as a change; the same text is none.
    const std::wstring wide = WideFromUtf8(text);
    // Without this test, setting the text already shown would run Edit1Change once more through
    // EN_CHANGE.
    if (wide != WindowText(HandleOf(ControlId::Edit1))) {
        SetWindowTextW(HandleOf(ControlId::Edit1), wide.c_str());
    }
}

// Needs no such comparison, as Edit2 has no handler for changes.
void Win32Form1::SetDestinationFolderText(const std::string& text) {
    SetWindowTextW(HandleOf(ControlId::Edit2), WideFromUtf8(text).c_str());
}

// Replaces all rows, which also clears the selection: SelectedRow gives -1 afterwards. Drawing is
// off meanwhile, so the list does not flicker with each added name.
void Win32Form1::ShowPresetNames(const std::vector<std::string>& names) {
    const HWND list = HandleOf(ControlId::ListBox1);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Reserves memory in one go, at an estimated 64 bytes a name: 100 names ask for 6400. Longer
    // names still fit, since the list grows as needed.
    SendMessageW(list, LB_INITSTORAGE, names.size(), static_cast<LPARAM>(names.size() * 64));
    for (const auto& name : names) {
        // The converted text lives until SendMessageW returns, which is enough because the list
        // keeps its own copy.
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(name).c_str()));
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    // Nothing was painted while drawing was off, so the whole list is repainted; if it is empty,
    // that repaint also brings up the hint.
    InvalidateRect(list, nullptr, TRUE);
}

void Win32Form1::ShowListHint(const std::string& hint) {
    listHint_ = WideFromUtf8(hint);
    // Erasing the background removes the former hint; the new one is drawn by DrawListHint when
    // the list's WM_PAINT arrives.
    InvalidateRect(HandleOf(ControlId::ListBox1), nullptr, TRUE);
}

void Win32Form1::DrawListHint(HWND list) const {
    if (listHint_.empty() || SendMessageW(list, LB_GETCOUNT, 0, 0) != 0) {
        return;
    }
    RECT area{};
    GetClientRect(list, &area);
    const int margin = Scaled(4, dpi_);
    InflateRect(&area, -margin, -margin);
    // The list has already finished its own painting, so a context for the whole client area is
    // fetched here; it must be released below.
    const HDC context = GetDC(list);
    SetBkMode(context, TRANSPARENT);
    SetTextColor(context, GetSysColor(COLOR_GRAYTEXT));
    const HGDIOBJ previous = SelectObject(context, windowFont_.get());
    DrawTextW(context, listHint_.c_str(), static_cast<int>(listHint_.size()), &area,
              DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(context, previous);
    ReleaseDC(list, context);
}

// Turns the list's "none selected" into -1, which ShowListMenu relies on to grey its first
// command.
int Win32Form1::SelectedRow() const {
    const LRESULT selected = SendMessageW(HandleOf(ControlId::ListBox1), LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

int Win32Form1::ScreenWidth() const {
    return GetSystemMetrics(SM_CXSCREEN);
}

// The full outer width, borders included, in the same screen pixels as ScreenWidth.
int Win32Form1::WindowWidth() const {
    RECT frame{};
    GetWindowRect(window_, &frame);
    return frame.right - frame.left;
}

void Win32Form1::MoveWindow(int left, int top) {
    // The two zeros are ignored because of SWP_NOSIZE; the window keeps its size, its place in the
    // stacking order and its activation state.
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form1::Dropped(HDROP drop) {
    std::vector<std::string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Without a buffer the call returns the length without the terminator. The next call
        // passes one more, for the null that falls on the string's own terminator: 4 characters, 5
        // passed.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1));
        paths.push_back(Utf8FromWide(path));
    }
    // Frees the system's memory for the drop, which is possible now that the paths are copied, and
    // before the logic starts work on them.
    DragFinish(drop);
    Drop(std::move(paths));
}

void Win32Form1::BeginBatch(std::size_t total) {
    progress_.emplace(window_, windowFont_.get(), dpi_, total,
                      [this] { logic_.Handle(&Form1Logic::CancelBatchClick); });
    // About every 100 ms a WM_TIMER reaches Handle, which calls BatchTick, until EndBatch stops
    // the timer.
    SetTimer(window_, kBatchTimer, 100, nullptr);
}

void Win32Form1::ShowBatchProgress(std::size_t done, std::size_t total,
                                   const std::string& current) {
    // Outside a batch there is no progress display, and the call does nothing.
    if (progress_) {
        progress_->Show(done, total, current);
    }
}

// Stops the timer before the progress display is destroyed; a later ShowBatchProgress then finds
// progress_ empty.
void Win32Form1::EndBatch() {
    KillTimer(window_, kBatchTimer);
    progress_.reset();
}

} // namespace morvane
