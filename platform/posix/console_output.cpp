/*
 * Connects console output to the process's standard streams. A ConsoleStream writes through a
 * ForwardingBuffer that holds no bytes itself, so its output keeps its order with direct writes to
 * the same standard stream. ReopenClosedStandardStreams works below that, on the descriptors.
 */
#include "platform/console_output.h"

#include <cerrno>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

namespace morvane {
namespace {

// Passes everything to the standard stream's own buffer.
class ForwardingBuffer : public std::streambuf {
public:
    explicit ForwardingBuffer(std::streambuf* target) : target_(target) {}

protected:
    int_type overflow(int_type character) override {
        // An eof argument carries no character, so success is reported and nothing is sent.
        return traits_type::eq_int_type(character, traits_type::eof())
                   ? traits_type::not_eof(character)
                   : target_->sputc(traits_type::to_char_type(character));
    }
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        return target_->sputn(text, count);
    }
    int sync() override { return target_->pubsync(); }

private:
    std::streambuf* target_;
};

} // namespace

// The base is built before buffer_ exists, so it starts with no buffer; setting one in the body
// also clears the error state that a null buffer causes.
ConsoleStream::ConsoleStream(Which which)
    : std::ostream(nullptr), buffer_(std::make_unique<ForwardingBuffer>(
                                 which == Which::Output ? std::cout.rdbuf() : std::cerr.rdbuf())) {
    rdbuf(buffer_.get());
}

ConsoleStream::~ConsoleStream() {
    flush();
}

bool ReopenClosedStandardStreams() {
    bool outputClosed = false;
    // Ascending order matters: open takes the lowest free descriptor, so a closed 0 is filled by
    // open itself and needs no dup2.
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        outputClosed = outputClosed || stream == STDOUT_FILENO;
        const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
        if (null >= 0 && null != stream) {
            ::dup2(null, stream);
            ::close(null);
        }
    }
    return outputClosed;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

} // namespace morvane
