#pragma once

#include "engine/executor.h"

#include <cstddef>

namespace morvane {

// Makes a piece of work's parts on threads of its own, a few ahead of the one the caller
// finishes: the executor handed to the engine for large presets.
class ThreadedExecutor final : public Executor {
public:
    explicit ThreadedExecutor(std::size_t threads) : threads_(threads) {}

    void RunInOrder(std::size_t parts, const std::function<void(std::size_t)>& make,
                    const std::function<void(std::size_t)>& finish) const override;

private:
    std::size_t threads_;
};

} // namespace morvane
