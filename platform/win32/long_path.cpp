#include "platform/win32/long_path.h"

#include "platform/win32/wide_text.h"

#include <vector>
#include <windows.h>

namespace morvane {
namespace {

// Paths from this length on are given the long form: a folder's path must leave room for an
// 8.3 file name (12 characters) within the old limit of 260.
constexpr std::size_t kLongFrom = MAX_PATH - 12;

} // namespace

std::wstring FullPath(const std::wstring& path) {
    std::vector<wchar_t> buffer(path.size() + MAX_PATH);
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(buffer.size()),
                                              buffer.data(), nullptr);
        if (length == 0) {
            return path;
        }
        if (length < buffer.size()) {
            return {buffer.data(), length};
        }
        buffer.resize(length + 1);
    }
}

std::wstring SystemPath(std::wstring path) {
    if (path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) {
        return path;
    }
    // A short name in a deep working folder is long too.
    std::wstring full = FullPath(path);
    if (full.size() < kLongFrom) {
        return path;
    }
    if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) {
        return full;
    }
    // A share (\\server\share\...) takes the prefix's UNC form.
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

std::wstring SystemPath(std::string_view path) {
    return SystemPath(WideFromUtf8(path));
}

} // namespace morvane
