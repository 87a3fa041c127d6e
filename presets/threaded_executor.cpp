/*
 * Runs make on worker threads, perhaps for several parts at once, and finish on the calling
 * thread. The pipeline carries only part numbers, so what make produces must reach finish through
 * state the two callbacks share.
 */
#include "presets/threaded_executor.h"

#include "platform/ordered_pipeline.h"

namespace morvane {

void ThreadedExecutor::RunInOrder(std::size_t parts, const std::function<void(std::size_t)>& make,
                                  const std::function<void(std::size_t)>& finish) const {
    if (parts < 2 || threads_ < 2) {
        CallingThreadExecutor().RunInOrder(parts, make, finish);
        return;
    }
    // A part ahead for each thread, and one more each to start on while the caller finishes.
    OrderedPipeline<std::size_t, std::size_t> made(threads_, 2 * threads_,
                                                   [&make](std::size_t part) {
                                                       make(part);
                                                       return part;
                                                   });
    std::size_t pushed = 0;
    for (std::size_t finished = 0; finished < parts; ++finished) {
        // Topping up before each Take keeps pushed above finished, so Take has a part to wait for.
        while (pushed < parts && !made.Full()) {
            made.Push(pushed++);
        }
        finish(made.Take());
    }
}

} // namespace morvane
