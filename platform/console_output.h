#pragma once

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace morvane {

// The program's standard output or standard error as a stream of UTF-8 text. On a Windows
// console the text goes through the console's Unicode output, so every name shows whatever
// the console's code page is; to a pipe or a file, and on other systems, the bytes go as they
// are (UTF-8). Flushed when it ends.
class ConsoleStream : public std::ostream {
public:
    enum class Which { Output, Error };

    explicit ConsoleStream(Which which);
    ConsoleStream(const ConsoleStream&) = delete;
    ConsoleStream& operator=(const ConsoleStream&) = delete;
    ~ConsoleStream() override;

private:
    std::unique_ptr<std::streambuf> buffer_;
};

// Opens the null device in place of each of the three standard streams the program was
// started without, so that no file it opens takes their number (and text meant for the
// terminal with it). Returns whether standard output was one of them: what is written there
// is lost.
bool ReopenClosedStandardStreams();

// The program's arguments after its name, as UTF-8 (on Windows, read from the wide command
// line, so that names the ANSI code page cannot spell arrive whole).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

} // namespace morvane
