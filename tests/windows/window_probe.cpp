// Looks at and types into the windows on a Windows desktop from outside the program under
// test, as a person's eyes and keyboard would (make test-windows drives Morvane.exe with it):
//   morvane_window_probe windows          every visible top-level window and its controls
//   morvane_window_probe items CAPTION    the items of the list box in the window so captioned
//   morvane_window_probe rows CAPTION     the same, each as "LEFT TOP RIGHT BOTTOM|ITEM" (screen)
//   morvane_window_probe type TEXT        types TEXT (UTF-8) into the focused control
//   morvane_window_probe watch CAPTION     while a batch's progress box is up (or for 10 minutes
//                                          at most), asks the window so captioned ten times a
//                                          second whether it answers; prints the longest wait
//                                          and how many progress bar positions were seen
//   morvane_window_probe drop CAPTION PATH...  drops the files on the window so captioned, as
//                                          the shell does: WM_DROPFILES with their full paths
// Output is UTF-8, one line per window or control:
//   window CAPTION|CLASS|LEFT TOP RIGHT BOTTOM|CLIENT AREA LEFT TOP RIGHT BOTTOM
//   control ID|CLASS|LEFT TOP RIGHT BOTTOM|STYLE|TEXT      (screen coordinates, style in hex)
#include "platform/console_output.h"
#include "platform/win32/wide_text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shlobj.h>

namespace {

using morvane::CommandLineArguments;
using morvane::Utf8FromWide;
using morvane::WideFromUtf8;

void Print(const std::string& line) {
    const std::string withEnd = line + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), withEnd.data(), static_cast<DWORD>(withEnd.size()),
              &written, nullptr);
}

std::wstring TextOf(HWND window) {
    // WM_GETTEXT reads a control of another process as well.
    const auto length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::string ClassOf(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 255);
    return Utf8FromWide(name);
}

std::string Where(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return std::to_string(area.left) + " " + std::to_string(area.top) + " " +
           std::to_string(area.right) + " " + std::to_string(area.bottom);
}

std::string OneLine(std::wstring text) {
    for (auto& c : text) {
        if (c == L'\r' || c == L'\n') {
            c = L' ';
        }
    }
    return Utf8FromWide(text.substr(0, 200));
}

BOOL CALLBACK PrintControl(HWND control, LPARAM /*unused*/) {
    char style[16] = {};
    std::snprintf(style, sizeof style, "%08lx",
                  static_cast<unsigned long>(GetWindowLongPtrW(control, GWL_STYLE)));
    Print("control " + std::to_string(GetDlgCtrlID(control)) + "|" + ClassOf(control) + "|" +
          Where(control) + "|" + style + "|" + OneLine(TextOf(control)));
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM /*unused*/) {
    if (IsWindowVisible(window)) {
        RECT client{};
        GetClientRect(window, &client);
        POINT corner{0, 0};
        ClientToScreen(window, &corner);
        Print("window " + OneLine(TextOf(window)) + "|" + ClassOf(window) + "|" + Where(window) +
              "|" + std::to_string(corner.x) + " " + std::to_string(corner.y) + " " +
              std::to_string(corner.x + client.right) + " " +
              std::to_string(corner.y + client.bottom));
        EnumChildWindows(window, PrintControl, 0);
    }
    return TRUE;
}

struct ListSearch {
    std::wstring caption;
    HWND list = nullptr;
};

BOOL CALLBACK FindList(HWND control, LPARAM search) {
    if (ClassOf(control) == "ListBox") {
        reinterpret_cast<ListSearch*>(search)->list = control;
        return FALSE;
    }
    return TRUE;
}

int PrintItems(const std::string& caption, bool withPlaces) {
    ListSearch search{WideFromUtf8(caption)};
    const HWND window = FindWindowW(nullptr, search.caption.c_str());
    if (window == nullptr) {
        return 1;
    }
    EnumChildWindows(window, FindList, reinterpret_cast<LPARAM>(&search));
    if (search.list == nullptr) {
        return 1;
    }
    const auto count = SendMessageW(search.list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const auto length = SendMessageW(search.list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
        SendMessageW(search.list, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(item.data()));
        item.resize(static_cast<std::size_t>(length));
        if (!withPlaces) {
            Print(Utf8FromWide(item));
            continue;
        }
        RECT row{};
        SendMessageW(search.list, LB_GETITEMRECT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(&row));
        POINT corners[2] = {{row.left, row.top}, {row.right, row.bottom}};
        MapWindowPoints(search.list, nullptr, corners, 2);
        Print(std::to_string(corners[0].x) + " " + std::to_string(corners[0].y) + " " +
              std::to_string(corners[1].x) + " " + std::to_string(corners[1].y) + "|" +
              Utf8FromWide(item));
    }
    return 0;
}

// Each character as the keyboard would send it, whatever the keyboard layout is.
int Type(const std::string& text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : WideFromUtf8(text)) {
        for (const DWORD flags :
             {DWORD{KEYEVENTF_UNICODE}, DWORD{KEYEVENTF_UNICODE | KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = flags;
            inputs.push_back(input);
        }
    }
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    return sent == inputs.size() ? 0 : 1;
}

// Watches a batch from outside: the window must answer throughout, the progress bar move.
int Watch(const std::string& caption) {
    const HWND window = FindWindowW(nullptr, WideFromUtf8(caption).c_str());
    if (window == nullptr) {
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(10);
    long long longest = 0;
    bool seen = false;
    int positions = 0;
    LRESULT last = -1;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto asked = std::chrono::steady_clock::now();
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) == 0) {
            Print("the window did not answer within 10 s");
            return 1;
        }
        const long long waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - asked)
                                     .count();
        longest = std::max(longest, waited);
        if (const HWND box = FindWindowExW(window, nullptr, L"MorvaneBatchProgress", nullptr);
            box != nullptr) {
            seen = true;
            const HWND bar = FindWindowExW(box, nullptr, L"msctls_progress32", nullptr);
            const LRESULT position = bar != nullptr ? SendMessageW(bar, PBM_GETPOS, 0, 0) : -1;
            if (position != last) {
                ++positions;
                last = position;
            }
        } else if (seen) {
            break;
        }
        Sleep(100);
    }
    Print("longest " + std::to_string(longest) + " ms, progress box " +
          (seen ? "seen" : "not seen") + ", " + std::to_string(positions) + " positions");
    return seen ? 0 : 1;
}

// Drops files on a window of another process as the shell does: the block DragQueryFile reads
// (a DROPFILES header, then the full paths, each ended by a null, and a null after the last)
// placed in that process, posted as WM_DROPFILES. The window reads it, and frees it with
// DragFinish, as it does the shell's.
int Drop(const std::string& caption, const std::vector<std::string>& paths) {
    const HWND window = FindWindowW(nullptr, WideFromUtf8(caption).c_str());
    if (window == nullptr) {
        return 1;
    }
    std::wstring names;
    for (const std::string& path : paths) {
        std::wstring full(32768, L'\0');
        const DWORD length = GetFullPathNameW(
            WideFromUtf8(path).c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        names.append(full.data(), length);
        names.push_back(L'\0');
    }
    names.push_back(L'\0');
    DROPFILES header{};
    header.pFiles = sizeof header;
    header.fWide = TRUE;
    std::string block(reinterpret_cast<const char*>(&header), sizeof header);
    block.append(reinterpret_cast<const char*>(names.data()), names.size() * sizeof(wchar_t));
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) {
        return 1;
    }
    void* placed =
        VirtualAllocEx(process, nullptr, block.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    const bool written = placed != nullptr && WriteProcessMemory(process, placed, block.data(),
                                                                 block.size(), nullptr) != 0;
    CloseHandle(process);
    return written && PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(placed), 0) != 0
               ? 0
               : 1;
}

// Asks the program's main window to close, as its close box or Alt+F4 does (its boxes share
// its caption; the main window is told by its class).
int Close(const std::string& caption) {
    const HWND window = FindWindowW(L"MorvaneForm1", WideFromUtf8(caption).c_str());
    return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) != 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = CommandLineArguments(argc, argv);
    if (args.size() == 1 && args[0] == "windows") {
        EnumWindows(PrintWindow, 0);
        return 0;
    }
    if (args.size() == 2 && (args[0] == "items" || args[0] == "rows")) {
        return PrintItems(args[1], args[0] == "rows");
    }
    if (args.size() == 2 && args[0] == "type") {
        return Type(args[1]);
    }
    if (args.size() == 2 && args[0] == "watch") {
        return Watch(args[1]);
    }
    if (args.size() == 2 && args[0] == "close") {
        return Close(args[1]);
    }
    if (args.size() >= 3 && args[0] == "drop") {
        return Drop(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    std::fputs("usage: morvane_window_probe windows | items CAPTION | rows CAPTION | type TEXT | "
               "watch CAPTION | close CAPTION | drop CAPTION PATH...\n",
               stderr);
    return 2;
}
