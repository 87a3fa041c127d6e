#include "platform/console_output.h"

#include "platform/win32/wide_text.h"

#include <windows.h>
// clang-format off
#include <shellapi.h>
// clang-format on

namespace morvane {
namespace {

bool Continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The length of the longest start of `text` that ends with a whole UTF-8 character.
std::size_t WholeCharacters(std::string_view text) {
    // The byte that opens the last character stands at most three continuation bytes back.
    std::size_t start = text.size();
    for (int back = 0; back < 3 && start > 0 && Continues(text[start - 1]); ++back) {
        --start;
    }
    if (start == 0 || static_cast<unsigned char>(text[start - 1]) < 0xC0) {
        return text.size();
    }
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    return text.size() - (start - 1) >= length ? text.size() : start - 1;
}

// Collects the text and hands it on at each flush: to a console as UTF-16, to anything else
// as the bytes themselves. A character cut by a flush waits for its remaining bytes.
class ConsoleBuffer : public std::streambuf {
public:
    explicit ConsoleBuffer(DWORD which) : handle_(GetStdHandle(which)) {
        DWORD mode = 0;
        console_ = GetConsoleMode(handle_, &mode) != 0;
    }

protected:
    int_type overflow(int_type character) override {
        if (!traits_type::eq_int_type(character, traits_type::eof())) {
            pending_.push_back(traits_type::to_char_type(character));
        }
        return traits_type::not_eof(character);
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        pending_.append(text, static_cast<std::size_t>(count));
        return count;
    }
    int sync() override {
        const std::size_t whole = console_ ? WholeCharacters(pending_) : pending_.size();
        const bool written = console_ ? WriteToConsole(std::string_view(pending_).substr(0, whole))
                                      : WriteBytes(pending_);
        pending_.erase(0, whole);
        return written ? 0 : -1;
    }

private:
    bool WriteToConsole(std::string_view text) const {
        const std::wstring wide = WideFromUtf8(text);
        DWORD written = 0;
        return wide.empty() || WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()),
                                             &written, nullptr) != 0;
    }
    bool WriteBytes(std::string_view bytes) const {
        while (!bytes.empty()) {
            DWORD written = 0;
            if (WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                          nullptr) == 0 ||
                written == 0) {
                return false;
            }
            bytes.remove_prefix(written);
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    std::string pending_;
};

} // namespace

ConsoleStream::ConsoleStream(Which which)
    : std::ostream(nullptr), buffer_(std::make_unique<ConsoleBuffer>(
                                 which == Which::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE)) {
    rdbuf(buffer_.get());
    // Messages on standard error reach the console at once, as std::cerr's do.
    if (which == Which::Error) {
        setf(std::ios::unitbuf);
    }
}

ConsoleStream::~ConsoleStream() {
    flush();
}

bool ReopenClosedStandardStreams() {
    // A missing standard handle takes no number a file could reuse here: nothing to do.
    return false;
}

std::vector<std::string> CommandLineArguments(int /*argc*/, char** /*argv*/) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> utf8;
    for (int i = 1; i < count; ++i) {
        utf8.push_back(Utf8FromWide(arguments[i]));
    }
    LocalFree(arguments);
    return utf8;
}

} // namespace morvane
