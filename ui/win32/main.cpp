// The program's start on Windows: the apartment the shell's folder picker needs, the common
// controls, the application title from the program file's name, the window, and the message
// loop until the window closes.
#include "platform/win32/wide_text.h"
#include "ui/core/app_text.h"
#include "ui/core/command_line.h"
#include "ui/win32/win32_dialogs.h"
#include "ui/win32/win32_folder_memory.h"
#include "ui/win32/win32_form1.h"

#include <array>
#include <commctrl.h>
#include <objbase.h>
#include <optional>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::wstring ProgramFilePath() {
    std::array<wchar_t, 32768> path{};
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    return {path.data(), length};
}

// The arguments the program was started with, in UTF-8, less the program's own name.
std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** const arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i) {
        utf8.push_back(morvane::Utf8FromWide(arguments[i]));
    }
    LocalFree(arguments);
    return utf8;
}

// Runs the messages of the program's windows; Tab moves between the window's controls.
int RunMessageLoop(HWND window) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return static_cast<int>(message.wParam);
}

// Prints `text` to the console the program was started from; without one (started from the
// shell), shows it in a box.
void Tell(const std::wstring& text, const std::wstring& title) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD written = 0;
        if (!WriteConsoleW(console, text.c_str(), static_cast<DWORD>(text.size()), &written,
                           nullptr)) {
            const std::string utf8 = morvane::Utf8FromWide(text);
            WriteFile(console, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
        }
        FreeConsole();
        return;
    }
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONINFORMATION);
}

} // namespace

int WINAPI WinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, LPSTR /*commandLine*/,
                   int showCommand) {
    const std::wstring title =
        morvane::WideFromUtf8(morvane::ApplicationTitle(morvane::Utf8FromWide(ProgramFilePath())));
    // Asked for its help or version, the program says it and ends, with no window.
    if (const std::optional<std::string> answer =
            morvane::CommandLineAnswer(Arguments(), "Morvane.exe", MORVANE_VERSION)) {
        Tell(morvane::WideFromUtf8(*answer), title);
        return 0;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);

    morvane::Win32Dialogs dialogs(title);
    morvane::Win32FolderMemory memory;
    morvane::Win32Form1 form(dialogs, morvane::FoldersToShow(memory, Arguments()), memory, title);
    dialogs.SetOwner(form.Window());
    ShowWindow(form.Window(), showCommand);
    UpdateWindow(form.Window());
    // Presets or archives the program is opened with are converted as if dropped (a folder
    // alone is already in the upper box).
    if (const std::vector<std::string> arguments = Arguments(); !arguments.empty()) {
        form.Drop(arguments);
    }
    const int result = RunMessageLoop(form.Window());
    CoUninitialize();
    return result;
}
