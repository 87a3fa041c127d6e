#pragma once

#include "platform/files.h"

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace morvane {

// Writes a long file's bytes on a second thread while the caller makes the next ones: the
// bytes are copied into one of a few buffers, and each full buffer is written with `write`,
// in order, on that thread. A failure of `write` is raised to the caller at its next step.
class WriteBehind {
public:
    // `write` writes one run of bytes whole or throws; it is called on the second thread.
    explicit WriteBehind(std::function<void(std::string_view)> write);
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    // Stops after the run in hand; what is not written yet is not.
    ~WriteBehind();

    // Adds bytes to write. Throws what a write threw, once the caller can know.
    void Add(std::string_view bytes);
    // Writes what is left and waits until all of it is written. Throws what a write threw.
    void Finish();

private:
    // Hands the buffer being filled over to the writing thread; called with the lock held.
    void HandOver();
    void RethrowFailure();
    void Run();

    const std::function<void(std::string_view)> write_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Filled buffers waiting to be written, oldest first, and those free to fill.
    std::vector<std::string> full_;
    std::vector<std::string> free_;
    std::string filling_;
    bool writing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    // Started last, once everything it uses exists.
    std::thread writer_;
};

// Writes what `content` makes with `write`, as it makes it. Most files come in one piece,
// written at once; the later pieces of a long one are written on a second thread while the
// next are made.
void WriteContent(const FileContent& content, const std::function<void(std::string_view)>& write);

} // namespace morvane
