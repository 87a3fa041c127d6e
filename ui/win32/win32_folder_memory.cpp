/*
 * Keeps the two folders as text values under one registry key of the current user. Reading and
 * writing share the key and value names, and convert between the program's UTF-8 and the
 * registry's UTF-16. The pair is recalled whole or not at all.
 */
#include "ui/win32/win32_folder_memory.h"

#include "platform/win32/wide_text.h"

#include <string>
#include <windows.h>

namespace morvane {
namespace {

constexpr const wchar_t* kKey = L"Software\\Morvane";
constexpr const wchar_t* kSource = L"SourceFolder";
constexpr const wchar_t* kDestination = L"DestinationFolder";

// The text value `name` of the key, or none.
std::optional<std::string> ReadText(const wchar_t* name) {
    // The first call has no buffer and only reports the size in bytes; the second fetches the
    // text.
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // A four-letter text takes 10 bytes with its terminator, which gives 5 + 1 = 6 characters
    // here; the cut at the first null below brings them back to 4.
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    if (RegGetValueW(HKEY_CURRENT_USER, kKey, name, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    text.resize(wcsnlen(text.c_str(), text.size()));
    return Utf8FromWide(text);
}

void WriteText(HKEY key, const wchar_t* name, const std::string& text) {
    const std::wstring wide = WideFromUtf8(text);
    // The size of a REG_SZ is in bytes and counts the terminator, hence the + 1.
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                   static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

} // namespace

std::optional<FolderDefaults> Win32FolderMemory::Recall() const {
    std::optional<std::string> source = ReadText(kSource);
    std::optional<std::string> destination = ReadText(kDestination);
    // A first start, with no key yet, ends here too.
    if (!source || !destination) {
        return std::nullopt;
    }
    return FolderDefaults{std::move(*source), std::move(*destination)};
}

void Win32FolderMemory::Remember(const FolderDefaults& folders) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        // Not kept: the next start shows the usual folders, nothing worse.
        return;
    }
    WriteText(key, kSource, folders.source);
    WriteText(key, kDestination, folders.destination);
    RegCloseKey(key);
}

} // namespace morvane
