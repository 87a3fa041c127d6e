#pragma once

#include <cstddef>
#include <functional>

namespace morvane {

// Where the parts of one piece of work are made. The engine starts no thread of its own: it
// works on its caller's thread, unless the caller hands it an executor that makes parts
// elsewhere.
class Executor {
public:
    Executor() = default;
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;
    virtual ~Executor() = default;

    // Calls `make(part)` for parts 0 to `parts` - 1, and `finish(part)` for each in order on
    // the calling thread once its `make` has returned. Several parts may be made at once, on
    // other threads, a few ahead of the one finished; an exception of `make` reaches the
    // caller in its part's turn, and no later part is finished.
    virtual void RunInOrder(std::size_t parts, const std::function<void(std::size_t)>& make,
                            const std::function<void(std::size_t)>& finish) const = 0;
};

// The plain form: each part made, then finished, on the calling thread.
class CallingThreadExecutor final : public Executor {
public:
    void RunInOrder(std::size_t parts, const std::function<void(std::size_t)>& make,
                    const std::function<void(std::size_t)>& finish) const override {
        for (std::size_t part = 0; part < parts; ++part) {
            make(part);
            finish(part);
        }
    }
};

} // namespace morvane
