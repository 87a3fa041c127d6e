#include "platform/write_behind.h"

#include "platform/ordered_pipeline.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// A buffer is handed over once it holds this many bytes; this many are written or waiting at
// most. Large enough that the threads seldom have to wake each other, small enough to stay in
// the processor's cache.
constexpr std::size_t kBufferSize = std::size_t{256} << 10;
constexpr std::size_t kBuffers = 3;

// The buffers of a long file: filled by the caller, written in order by one thread, and
// filled again once written.
class BuffersWrittenBehind {
public:
    explicit BuffersWrittenBehind(const std::function<void(std::string_view)>& write)
        : written_(1, kBuffers, [&write](std::string bytes) {
              write(bytes);
              return bytes;
          }) {
        filling_.reserve(kBufferSize);
    }

    void Add(std::string_view bytes) {
        filling_.append(bytes);
        if (filling_.size() >= kBufferSize) {
            HandOver();
        }
    }

    // Writes what is left and waits until every buffer is written.
    void Finish() {
        if (!filling_.empty()) {
            HandOver();
        }
        while (!written_.Empty()) {
            written_.Take();
        }
    }

private:
    void HandOver() {
        std::string next;
        if (written_.Full()) {
            next = written_.Take();
            next.clear();
        } else {
            next.reserve(kBufferSize);
        }
        written_.Push(std::exchange(filling_, std::move(next)));
    }

    std::string filling_;
    OrderedPipeline<std::string, std::string> written_;
};

} // namespace

void WriteContent(const FileContent& content, const std::function<void(std::string_view)>& write) {
    std::optional<BuffersWrittenBehind> behind;
    bool first = true;
    content([&](std::string_view piece) {
        if (first) {
            first = false;
            write(piece);
            return;
        }
        if (!behind) {
            behind.emplace(write);
        }
        behind->Add(piece);
    });
    if (behind) {
        behind->Finish();
    }
}

} // namespace morvane
